#pragma once

namespace pgtest::sample {

// Members of the sandbox's sample data (sandbox/data/account.json).
inline constexpr const char* kMember = "zhuying_qf";
inline constexpr const char* kMemberPhone = "13800138000";
inline constexpr const char* kMemberPassword = "Bamboo2016";
inline constexpr const char* kMemberCommunityId = "20001";
inline constexpr const char* kMemberWithoutNick = "xinya_2016";
inline constexpr const char* kMemberWithoutNickPassword = "Sprout2016";

} // namespace pgtest::sample
