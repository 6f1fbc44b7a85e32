// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/dos_faults.h"

#include <algorithm>
#include <utility>

#include "platform/dos/dos_path.h"

namespace vpc {
namespace {

// Decides for each DOS file call reported to the plan whether it fails, how many bytes a write may
// still place, and whether a file counts as read-only. The setup methods only append to the rule,
// quota and read-only lists and return the plan, so they can be chained. Check does the counting
// and may extend the read-only list that IsReadOnly consults, so a second Check for the same disk
// call would shift the later faults.
bool Matches(const std::string& pattern, std::string_view name) {
  return pattern.empty() || dos_path::MatchesWildcard(pattern, name);
}

}  // namespace

DosError DefaultFaultError(FaultOp op) {
  switch (op) {
    case FaultOp::Read:
      return DosError::ReadFault;
    case FaultOp::Write:
    case FaultOp::Close:
      return DosError::WriteFault;
    case FaultOp::Open:
    case FaultOp::Create:
    case FaultOp::Delete:
      break;
  }
  return DosError::AccessDenied;
}

FaultPlan& FaultPlan::Fail(FaultOp op, uint32_t nth, std::string pattern, uint32_t times) {
  return Fail(op, nth, DefaultFaultError(op), std::move(pattern), times);
}

FaultPlan& FaultPlan::Fail(FaultOp op, uint32_t nth, DosError error, std::string pattern,
                           uint32_t times) {
  rules_.push_back(Rule{op, std::move(pattern), nth, times, error, {}});
  return *this;
}

FaultPlan& FaultPlan::DiskFullAfter(uint64_t bytes, std::string pattern) {
  quotas_.push_back(Quota{std::move(pattern), bytes});
  return *this;
}

FaultPlan& FaultPlan::ReadOnlyAfter(FaultOp op, uint32_t nth, std::string pattern,
                                    std::string target) {
  rules_.push_back(Rule{op, std::move(pattern), nth, 1, DosError::None, std::move(target)});
  return *this;
}

FaultPlan& FaultPlan::ReadOnlyAfterOpens(uint32_t nth, const std::string& target) {
  Rule rule{FaultOp::Open, target, nth, 1, DosError::None, target};
  rule.any_open = true;
  rules_.push_back(std::move(rule));
  return *this;
}

FaultPlan& FaultPlan::MakeReadOnly(std::string target) {
  read_only_.push_back(std::move(target));
  return *this;
}

DosError FaultPlan::Check(FaultOp op, std::string_view name) {
  DosError result = DosError::None;
  // Each matching rule counts the call, even when an earlier rule has already failed it. The error
  // returned is that of the first due rule in the order they were added.
  for (Rule& rule : rules_) {
    const bool op_counts =
        rule.op == op || (rule.any_open && (op == FaultOp::Open || op == FaultOp::Create));
    if (!op_counts || !Matches(rule.pattern, name)) continue;
    ++rule.seen;
    // With nth 3 and times 2 the third and fourth matching calls are due: 3 + 2 = 5 is the first
    // count past the range.
    const bool due =
        rule.seen >= rule.nth && (rule.times == 0 || rule.seen < rule.nth + rule.times);
    if (!due) continue;
    if (rule.error == DosError::None) {
      // Takes effect for the calls after this one.
      if (rule.seen == rule.nth) read_only_.push_back(rule.target);
    } else if (result == DosError::None) {
      result = rule.error;
    }
  }
  if (result != DosError::None) ++failures_;
  return result;
}

uint32_t FaultPlan::Room(std::string_view name, uint32_t count) {
  uint64_t room = count;
  for (const Quota& quota : quotas_) {
    if (Matches(quota.pattern, name)) room = std::min(room, quota.bytes_left);
  }
  // Charged in a second pass, once the smallest remainder is known: with 100 and 30 bytes left, a
  // write of 50 gets 30 and leaves 70 and 0. The room is at most each matching remainder, so the
  // subtraction cannot wrap.
  for (Quota& quota : quotas_) {
    if (Matches(quota.pattern, name)) quota.bytes_left -= room;
  }
  return static_cast<uint32_t>(room);
}

bool FaultPlan::IsReadOnly(std::string_view name) const {
  return std::any_of(read_only_.begin(), read_only_.end(),
                     [&](const std::string& target) { return Matches(target, name); });
}

}  // namespace vpc
