/*
 * Builds message entities in memory for tests, with no server or JSON involved. message() gives
 * each one the same sender and time, then hangs on its context just the parts that the Context
 * flags and lists ask for. A part that is switched off is not assigned, so a test can check code
 * that must cope without it. member() makes the people in every role: sender, likers and tippers.
 */
#pragma once

// Messages made in the test, with every part of the context optional.

#include "app/service/entity/ZTMessagesEntity.h"

#include <memory>
#include <string>
#include <vector>

namespace msgtest {

inline constexpr const char* kTitle = "求推荐适合拍花卉的定焦镜头";
inline constexpr const char* kGroup = "摄影部落";
inline constexpr const char* kFloorText = "拍花卉推荐50微距，对焦近，背景也能虚。";

inline std::shared_ptr<ZTAccountEntity> member(const std::string& nick, std::int32_t level = 11)
{
    auto m = std::make_shared<ZTAccountEntity>();
    m->nick = nick;
    m->grade = std::make_shared<ZTGradeEntity>();
    m->grade->level = level;
    return m;
}

struct Context {
    bool topic = true;
    bool title = true;
    bool group = true;
    bool floor = true;
    std::vector<std::string> likers;
    // Used only while floor is true, because the rewards hang on the post; without a floor these
    // names are dropped.
    std::vector<std::string> tippers; // each tipped 20, the floor's amount is their sum
    // Goes to the context's own amount, apart from the tips: two tippers give the post's rewards
    // 40 while this stays 0 unless set.
    std::int32_t amount = 0;
    bool goods = false;
    bool grade = false;
};

inline std::shared_ptr<ZTMessagesEntity> message(std::int32_t subtype, const Context& c = {},
                                                 const std::string& id = "m1")
{
    auto m = std::make_shared<ZTMessagesEntity>();
    m->id = id;
    m->subtype = subtype;
    m->create_time = "2025-12-31 21:00:00.000"; // three hours before the test clock
    m->sender = member("兰亭小筑");
    auto context = std::make_shared<ZTContextEntity>();
    // title and group count only inside a topic; with topic false both are ignored.
    if (c.topic) {
        context->topic = std::make_shared<ZTTopicEntity>();
        context->topic->id = "5008";
        if (c.title)
            context->topic->title = kTitle;
        if (c.group) {
            context->topic->group = std::make_shared<ZTBaseGroupEntity>();
            context->topic->group->title = kGroup;
        }
    }
    if (c.floor) {
        context->post = std::make_shared<ZTPostEntity>();
        context->post->content = kFloorText;
        context->post->floor = 3;
        // Differs from the topic's own id, 5008, so a test can tell which of the two was used.
        context->post->topic_id = "5001";
        if (!c.tippers.empty()) {
            context->post->rewards = std::make_shared<ZTRewardsEntity>();
            for (const auto& nick : c.tippers) {
                auto reward = std::make_shared<ZTRewardEntity>();
                reward->user = member(nick);
                reward->amount = 20;
                context->post->rewards->rewards.push_back(reward);
                context->post->rewards->amount += 20;
            }
        }
    }
    for (const auto& nick : c.likers)
        context->users.push_back(member(nick));
    context->amount = c.amount;
    if (c.goods) {
        context->good = std::make_shared<ZTInnerGoodsEntity>();
        context->good->name = "明前龙井礼盒 250克";
    }
    if (c.grade) {
        context->grade = std::make_shared<ZTGradeEntity>();
        context->grade->level = 7;
        context->grade->name = "小有名气";
    }
    // Set even with every flag off: the message then has an empty context, not a null one.
    m->context = context;
    return m;
}

} // namespace msgtest
