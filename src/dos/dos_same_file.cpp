#include "dos/dos_same_file.h"

#include <filesystem>
#include <system_error>

#include "platform/machine.h"

bool DosSameFile(std::string_view a, std::string_view b) {
  const vpc::Dos& dos = vpc::Machine::Current().dos();
  const auto host_a = dos.HostPath(a);
  const auto host_b = dos.HostPath(b);
  if (!host_a || !host_b) return false;
  std::error_code error;
  return std::filesystem::equivalent(*host_a, *host_b, error);
}
