// SPDX-License-Identifier: GPL-2.0-or-later
// vkconv: converts an author's text files between UTF-8 and code page 866,
// the launcher's, in place and all at once.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "convert.h"
#include "options.h"
#include "platform/host/host_file.h"
#include "platform/host/program_start.h"
#include "platform/host/replace_file.h"
#include "platform/host/standard_output.h"
#include "platform/host/stop_signals.h"
#include "vk_version.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kCannot = 2;
// Far beyond any menu's text, and a bound on what a wrong file costs.
constexpr size_t kMaxFileBytes = size_t{16} << 20;
// Past this many, a file is hardly text of the expected kind.
constexpr size_t kMaxRefusalsShown = 20;

int Cannot(const std::string& message) {
  std::cerr << "vkconv: " << message << '\n';
  return kCannot;
}

void ReportRefusals(const std::string& file, const std::vector<vkconv::Refusal>& refusals) {
  const size_t shown = std::min(refusals.size(), kMaxRefusalsShown);
  for (size_t i = 0; i < shown; ++i) {
    std::cerr << file << ':' << refusals[i].line << ':' << refusals[i].column
              << ": error: " << refusals[i].message << '\n';
  }
  if (refusals.size() > shown) {
    std::cerr << file << ": error: " << refusals.size() - shown << " more not shown\n";
  }
}

// The exit code of one file; what would change goes into `report`.
int ConvertFile(const vkconv::Options& o, const std::string& file, std::string& report) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  const bool in_place = o.output.empty() && !o.check;
  if (in_place && !ec && status.type() != fs::file_type::regular &&
      status.type() != fs::file_type::not_found) {
    return Cannot(file + ": not a plain file, which cannot be converted in place");
  }
  std::string contents;
  std::string error;
  if (!vpc::host::ReadWholeFile(file, kMaxFileBytes, contents, error)) {
    return Cannot(file + ": cannot read it: " + error);
  }
  const vkconv::Conversion conversion = o.direction == vkconv::Direction::ToCp866
                                            ? vkconv::Utf8ToCp866File(contents)
                                            : vkconv::Cp866ToUtf8File(contents);
  if (!conversion.refusals.empty()) {
    ReportRefusals(file, conversion.refusals);
    return kRefused;
  }
  if (conversion.already) {
    std::cerr << file << ": note: "
              << (o.direction == vkconv::Direction::ToCp866 ? "code page 866" : "UTF-8")
              << " already; left as it is\n";
    return kDone;
  }
  if (o.check) {
    if (conversion.bytes == contents) return kDone;
    report += file + ": would be converted\n";
    return kRefused;
  }
  // Through a link, the file it leads to is converted, and the link stays;
  // but only a file in the link's own folder, the folder the user named.
  const fs::path target = in_place ? fs::canonical(file, ec) : fs::path(o.output);
  if (ec) return Cannot(file + ": cannot read it: " + ec.message());
  if (in_place && conversion.bytes == contents) return kDone;
  if (in_place) {
    const fs::path folder = fs::canonical(fs::absolute(file).parent_path(), ec);
    const fs::path inside = target.lexically_relative(folder);
    if (ec || inside.empty() || *inside.begin() == "..") {
      return Cannot(file + ": a link to " + target.string() +
                    ", outside the folder it is in, which is left alone");
    }
    constexpr fs::perms kSetId = fs::perms::set_uid | fs::perms::set_gid;
    if ((status.permissions() & kSetId) != fs::perms::none) {
      return Cannot(file + ": set-user-ID or set-group-ID, which is left alone");
    }
    if (fs::hard_link_count(target, ec) > 1) {
      return Cannot(file +
                    ": has other names (hard links), which a converted copy would part "
                    "from; left alone");
    }
  }
  if (!vpc::host::ReplaceWholeFile(
          target, conversion.bytes, error,
          in_place ? std::nullopt : std::optional<fs::perms>(status.permissions()))) {
    return Cannot((in_place ? file : o.output) + ": cannot write it: " + error);
  }
  return kDone;
}

int Delivered(const std::string& text, int exit_code) {
  std::string error;
  if (vpc::host::WriteStandardOutput(text, error)) return exit_code;
  return Cannot("cannot write to standard output: " + error);
}

}  // namespace

int main(int argc, char** argv) {
  const vkconv::ParseResult parsed = vkconv::ParseOptions(vpc::host::StartProgram(argc, argv));
  if (!parsed.error.empty()) {
    std::cerr << "vkconv: " << parsed.error << "; try --help\n";
    return kCannot;
  }
  const vkconv::Options& o = parsed.options;
  switch (o.request) {
    case vkconv::Request::Help:
      return Delivered(vkconv::HelpText(), kDone);
    case vkconv::Request::Version:
      return Delivered(std::string("vkconv ") + vk::kVersion + '\n', kDone);
    case vkconv::Request::Convert:
      break;
  }
  // A stop between two files: the one being written is finished or left
  // as it was, never half-written, and no temporary stays.
  vpc::host::HandleStopSignals();
  int exit_code = kDone;
  std::string report;
  for (const std::string& file : o.files) {
    exit_code = std::max(exit_code, ConvertFile(o, file, report));
    if (const int signal = vpc::host::TakeStopSignal()) return 128 + signal;
  }
  return Delivered(report, exit_code);
}
