// SPDX-License-Identifier: GPL-2.0-or-later
#include "report.h"

#include <cstdio>

#include "platform/board/cp866.h"
#include "platform/host/terminal.h"

namespace vkcheck {
namespace {

const char* SeverityName(Severity severity) {
  return severity == Severity::Error ? "error" : "warning";
}

// A JSON string. The texts are UTF-8 but for host file names, which may
// hold any bytes: a byte that starts no UTF-8 sequence becomes U+FFFD.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    if (!vpc::DecodeUtf8(text, at)) {
      out += "\\ufffd";
      ++at;
      continue;
    }
    // A sequence of several bytes is copied whole: JSON requires escapes only for the quote, the
    // backslash and the controls below 20h.
    if (at - start > 1) {
      out.append(text, start, at - start);
      continue;
    }
    const char c = text[start];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string TextReport(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) {
    // One line a finding, whatever the add-on's words hold: its control
    // characters are shown, not obeyed by a terminal or an editor.
    text += vpc::host::EscapeControls(f.file);
    if (f.line != 0) text += ":" + std::to_string(f.line) + ":" + std::to_string(f.column);
    text += std::string(": ") + SeverityName(f.severity) + ": " +
            vpc::host::EscapeControls(f.message) + "\n";
  }
  return text;
}

std::string JsonReport(const std::vector<Finding>& findings) {
  std::string text = "[";
  for (size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    text += std::string(i == 0 ? "\n" : ",\n") + "  {\"file\": " + JsonString(f.file) +
            ", \"line\": " + std::to_string(f.line) + ", \"column\": " + std::to_string(f.column) +
            ", \"severity\": \"" + SeverityName(f.severity) +
            "\", \"message\": " + JsonString(f.message) + "}";
  }
  // An empty list gives "[]" on one line.
  return text + (findings.empty() ? "]\n" : "\n]\n");
}

}  // namespace vkcheck
