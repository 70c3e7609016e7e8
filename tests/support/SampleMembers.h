#pragma once

namespace pgtest::sample {

// Members of the sandbox's sample data (sandbox/data/account.json).
inline constexpr const char* kMember = "zhuying_qf";
inline constexpr const char* kMemberPhone = "13800138000";
inline constexpr const char* kMemberPassword = "Bamboo2016";
inline constexpr const char* kMemberCommunityId = "20001";
inline constexpr const char* kMemberWithoutNick = "xinya_2016";
inline constexpr const char* kMemberWithoutNickPassword = "Sprout2016";

// Members of the account centre's roads.
inline constexpr const char* kPasswordMember = "qiuyue_pw"; // named, phone bound
inline constexpr const char* kPasswordMemberPassword = "Autumn2016";
inline constexpr const char* kPasswordMemberPhone = "13800138006";
inline constexpr const char* kUnnamedMember = "zt13800138005120"; // phone bound
inline constexpr const char* kUnnamedMemberPassword = "Unnamed2016";
inline constexpr const char* kUnnamedMemberPhone = "13800138005";
inline constexpr const char* kPhonelessMember = "lanting_07"; // named, no phone
inline constexpr const char* kPhonelessMemberPassword = "Orchid2016";
// The code of every SMS, and the one that always reads as expired.
inline constexpr const char* kSMSCode = "246810";
inline constexpr const char* kExpiredSMSCode = "135790";

} // namespace pgtest::sample
