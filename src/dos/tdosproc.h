// The DOS-services module: real-mode services, files, the console, the word
// reader and the file copy.
#pragma once

#include "dos/copy_file.h"
#include "dos/crt.h"
#include "dos/dos_file.h"
#include "dos/dos_services.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "dos/word_reader.h"
