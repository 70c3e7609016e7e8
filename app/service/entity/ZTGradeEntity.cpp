/*
 * Maps a member's level to its fields and to a badge colour that changes every three levels up to
 * 15.
 */
#include "app/service/entity/ZTGradeEntity.h"

const entity::FieldTable& ZTGradeEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(level),
        PG_FIELD(name),
        PG_FIELD(points_range),
    });
    return table;
}

// The view points at a string literal, so it stays valid after the call.
std::string_view ZTGradeEntity::levelColorHex() const
{
    // The tests must run upwards, as each checks an upper bound only: level 7 fails <= 3 and <= 6,
    // then passes <= 9 and gets "6bc9cc".
    if (level <= 3)
        return "d8d984";
    if (level <= 6)
        return "88d598";
    if (level <= 9)
        return "6bc9cc";
    if (level <= 12)
        return "dd96d9";
    if (level <= 15)
        return "f7943d";
    return "ffce04";
}

ui::Color ZTGradeEntity::levelColor() const { return ui::Color::hex(levelColorHex(), 1.0); }
