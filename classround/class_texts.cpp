// SPDX-License-Identifier: GPL-3.0-or-later
#include "classround/class_texts.h"

#include "store/text_cp936.h"

#include <map>

namespace {

std::string A(const char* utf8) {
    return Utf8ToAnsi(utf8);
}

const char* TeamName(int team) {
    static const char* const kNames[] = {"", "甲队", "乙队", "丙队", "丁队"};
    return team >= 1 && team <= 4 ? kNames[team] : "";
}

} // namespace

std::string RefusalText(TClassRefusal refusal) {
    switch (refusal) {
    case TClassRefusal::None:
        return {};
    case TClassRefusal::Lost:
        return A("与全班对诗的服务器断开了连接，正在重新连接……这句是否记下，以连上后的记录为准。");
    case TClassRefusal::NoRoom:
        return A("没有这个房间号，请核对老师屏幕上的六位数字。");
    case TClassRefusal::NotSeat:
        return A("你已不在这个房间里（可能被老师移除了）。");
    case TClassRefusal::NotTeacher:
        return A("只有开房间的老师才能这样做。");
    case TClassRefusal::BadName:
        return A("名字只能用汉字、字母、数字、空格和 · . - _，最多16个字。");
    case TClassRefusal::NameTaken:
        return A("这个名字房间里已经有人用了，请换一个。");
    case TClassRefusal::RoomFull:
        return A("房间已满。");
    case TClassRefusal::RoundEnded:
        return A("这一轮已经结束了。");
    case TClassRefusal::BadRule:
        return A("关键字或设置不合要求（关键字最多16个字）。");
    case TClassRefusal::BadLine:
        return A("这句太长或含有不能使用的字符。");
    case TClassRefusal::NotPlaying:
        return A("现在不能作答：这一轮还没开始、已暂停或已结束。");
    case TClassRefusal::TimeUp:
        return A("时间到了，这句没有算数。");
    case TClassRefusal::NotYourTurn:
        return A("还没轮到你。");
    case TClassRefusal::AlreadySaid:
        return A("这句刚被别人说过了！");
    case TClassRefusal::NoSeats:
        return A("还没有学生加入，不能开始。");
    case TClassRefusal::NoSuchSeat:
        return A("没有这个座位。");
    case TClassRefusal::Other:
        break;
    }
    return A("服务器拒绝了这个操作。");
}

std::string EntryText(const TRoomEntry& e) {
    switch (e.Kind) {
    case TRoomEntryKind::Line:
        return e.Name + A("：") + e.Text;
    case TRoomEntryKind::Join:
        return A("（") + e.Name + A(" 加入了）");
    case TRoomEntryKind::Start:
        return A("（开始）");
    case TRoomEntryKind::Pause:
        return A("（暂停）");
    case TRoomEntryKind::TimeUp:
        return A("（") + e.Name + A(" 时间到，出局）");
    case TRoomEntryKind::Absent:
        return A("（") + e.Name + A(" 久未作答，出局）");
    case TRoomEntryKind::Remove:
        return A("（") + e.Name + A(" 被移出房间）");
    case TRoomEntryKind::End:
        return A("（本轮结束）");
    case TRoomEntryKind::Other:
        break;
    }
    return {};
}

std::string ClassTurnText(const TRoomView& view, int ownSeat) {
    switch (view.Phase) {
    case TRoomPhase::Waiting:
        return A("等老师开始……");
    case TRoomPhase::Paused:
        return A("老师暂停了。");
    case TRoomPhase::Ended:
        return A("本轮结束！");
    case TRoomPhase::Playing:
        break;
    }
    if (ownSeat != 0 && view.TurnSeat == ownSeat) {
        return A("轮到你了！");
    }
    const TRoomSeat* seat = view.FindSeat(view.TurnSeat);
    return seat != nullptr ? A("轮到 ") + seat->Name + A(" 作答") : std::string();
}

std::string ClassScoresText(const TRoomView& view) {
    std::string out;
    if (view.Setup.Teams > 0) {
        std::map<int, int> sums;
        for (const TRoomSeat& s : view.Seats) {
            sums[s.Team] += s.Removed ? 0 : s.Score;
        }
        for (const auto& [team, sum] : sums) {
            out += A(TeamName(team)) + " " + std::to_string(sum) + "\n";
        }
        out += "\n";
    }
    for (const TRoomSeat& s : view.Seats) {
        if (s.Removed) {
            continue;
        }
        out += std::to_string(s.Seat) + ". " + s.Name;
        if (s.Team > 0) {
            out += A("（") + A(TeamName(s.Team)) + A("）");
        }
        out += "  " + std::to_string(s.Score) + (s.In ? "" : A("（出局）")) + "\n";
    }
    return out;
}
