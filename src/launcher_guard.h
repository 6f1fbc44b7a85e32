// SPDX-License-Identifier: GPL-2.0-or-later
// Included first into every file of the launcher (the build passes it with
// -include): the launcher reaches the machine only through the virtual PC,
// so a call of the host's own files, clock, environment, processes or
// output does not build. Each such name becomes an undeclared identifier that
// says so:
//   error: 'launcher_host_call_fopen' was not declared in this scope
//
// The standard headers that declare these names are read here first, so
// that their declarations keep the real names and a later #include of them
// reads nothing more; a standard header that the launcher starts to use goes
// into this list. The platform's headers that src/dos may include are read
// here too, in src/dos. An
// operating-system header included after this one finds its own names
// turned and does not build either.
//
// Works the same with g++ 12 and clang 14: macros, #pragma once and the
// standard headers' include guards, nothing of either compiler's own.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <locale>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// Only src/dos sees these (its build defines VK_LAUNCHER_REACHES_VPC). Not
// __has_include: g++ 12 then lets a later #include of a missing file pass
// without a word, which would hide a wrong-way include.
#ifdef VK_LAUNCHER_REACHES_VPC
#include <platform/dos/dos_files.h>
#include <platform/dpmi/dpmi.h>
#include <platform/machine/machine.h>
#endif

#define VK_HOST_CALL(name) launcher_host_call_##name
// The operating system's own calls are declared only by its headers, which
// come after this one: qualified, the turned name cannot be declared either.
#define VK_OS_CALL(name) ::launcher_host_call_##name

// Host files and standard streams (formatting into memory, snprintf, stays).
#define fopen(...) VK_HOST_CALL(fopen)
#define freopen(...) VK_HOST_CALL(freopen)
#define fclose(...) VK_HOST_CALL(fclose)
#define fread(...) VK_HOST_CALL(fread)
#define fwrite(...) VK_HOST_CALL(fwrite)
#define fgets(...) VK_HOST_CALL(fgets)
#define fputs(...) VK_HOST_CALL(fputs)
#define fputc(...) VK_HOST_CALL(fputc)
#define fgetc(...) VK_HOST_CALL(fgetc)
#define fflush(...) VK_HOST_CALL(fflush)
#define puts(...) VK_HOST_CALL(puts)
#define putchar(...) VK_HOST_CALL(putchar)
#define getchar(...) VK_HOST_CALL(getchar)
#define printf(...) VK_HOST_CALL(printf)
#define fprintf(...) VK_HOST_CALL(fprintf)
#define vprintf(...) VK_HOST_CALL(vprintf)
#define vfprintf(...) VK_HOST_CALL(vfprintf)
#define scanf(...) VK_HOST_CALL(scanf)
#define fscanf(...) VK_HOST_CALL(fscanf)
#define perror(...) VK_HOST_CALL(perror)
#define remove(...) VK_HOST_CALL(remove)
#define rename(...) VK_HOST_CALL(rename)
#define tmpfile(...) VK_HOST_CALL(tmpfile)
#define tmpnam(...) VK_HOST_CALL(tmpnam)
#define filesystem VK_HOST_CALL(filesystem)
#define ifstream VK_HOST_CALL(ifstream)
#define ofstream VK_HOST_CALL(ofstream)
#define fstream VK_HOST_CALL(fstream)
#define filebuf VK_HOST_CALL(filebuf)
#define cin VK_HOST_CALL(cin)
#define cout VK_HOST_CALL(cout)
#define cerr VK_HOST_CALL(cerr)
#define clog VK_HOST_CALL(clog)
#define wcout VK_HOST_CALL(wcout)
#define wcerr VK_HOST_CALL(wcerr)

// Ending the host process, its environment and other programs: the program
// ends through Halt and starts programs through the DOS services.
#define exit(...) VK_HOST_CALL(exit)
#define _Exit(...) VK_HOST_CALL(_Exit)  // NOLINT(bugprone-reserved-identifier): the C name itself
#define quick_exit(...) VK_HOST_CALL(quick_exit)
#define atexit(...) VK_HOST_CALL(atexit)
#define system(...) VK_HOST_CALL(system)
#define getenv(...) VK_HOST_CALL(getenv)
#define setenv(...) VK_HOST_CALL(setenv)
#define putenv(...) VK_HOST_CALL(putenv)
// Some C libraries' <cstdio> make these two macros of their own names.
#undef popen
#undef pclose
#define popen(...) VK_HOST_CALL(popen)
#define pclose(...) VK_HOST_CALL(pclose)

// The host clock and threads: time on the virtual PC is its tick count.
#define time(...) VK_HOST_CALL(time)
#define clock(...) VK_HOST_CALL(clock)
#define localtime(...) VK_HOST_CALL(localtime)
#define gmtime(...) VK_HOST_CALL(gmtime)
#define chrono VK_HOST_CALL(chrono)
#define thread VK_HOST_CALL(thread)
#define jthread VK_HOST_CALL(jthread)
#define this_thread VK_HOST_CALL(this_thread)

// The operating system's own calls (the host layer makes them).
#define open(...) VK_OS_CALL(open)
#define creat(...) VK_OS_CALL(creat)
#define close(...) VK_OS_CALL(close)
#define read(...) VK_OS_CALL(read)
#define write(...) VK_OS_CALL(write)
#define lseek(...) VK_OS_CALL(lseek)
#define mkdir(...) VK_OS_CALL(mkdir)
#define rmdir(...) VK_OS_CALL(rmdir)
#define unlink(...) VK_OS_CALL(unlink)
#define chdir(...) VK_OS_CALL(chdir)
#define getcwd(...) VK_OS_CALL(getcwd)
#define opendir(...) VK_OS_CALL(opendir)
#define readdir(...) VK_OS_CALL(readdir)
#define fork(...) VK_OS_CALL(fork)
#define execv(...) VK_OS_CALL(execv)
#define execvp(...) VK_OS_CALL(execvp)
#define execve(...) VK_OS_CALL(execve)
#define posix_spawn(...) VK_OS_CALL(posix_spawn)
#define waitpid(...) VK_OS_CALL(waitpid)
#define kill(...) VK_OS_CALL(kill)
#define sleep(...) VK_OS_CALL(sleep)
#define usleep(...) VK_OS_CALL(usleep)
#define nanosleep(...) VK_OS_CALL(nanosleep)
#define gettimeofday(...) VK_OS_CALL(gettimeofday)
#define clock_gettime(...) VK_OS_CALL(clock_gettime)
#define dlopen(...) VK_OS_CALL(dlopen)
#define isatty(...) VK_OS_CALL(isatty)
