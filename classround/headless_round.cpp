// SPDX-License-Identifier: GPL-3.0-or-later
#include "classround/headless_round.h"

#include "classround/class_client.h"
#include "game/feihualing_game.h"
#include "store/sentence_key.h"
#include "store/sentence_split.h"
#include "store/text_cp936.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point t0, TClock::time_point t1) {
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// One seat: its client, its game (for the verse check) and where it looks for its next line.
struct TSeatPlayer {
    std::unique_ptr<TClassClient> Client;
    std::unique_ptr<TFeihualingGame> Game;
    size_t Next = 0;    // the next candidate sentence to try
    size_t Applied = 0; // history entries already marked used in the game
    bool Killed = false;
    bool Lost = false;
    TClock::time_point RetryAt{};
};

// Sentences of the store that hold 花, in store order.
std::vector<std::string> Candidates(const TPoemStore& store) {
    std::vector<std::string> out;
    const std::string flower = Utf8ToAnsi("花");
    for (const TStoredPoem poem : store.Poems()) {
        for (std::string_view s : poem.Sentences) {
            if (ContainsKeyword(s, flower)) {
                out.emplace_back(s);
            }
        }
    }
    return out;
}

// Marks every line of the seat's history it has not seen yet as said in its game.
void ApplyHistory(TSeatPlayer& seat) {
    const auto& history = seat.Client->View().History;
    for (; seat.Applied < history.size(); ++seat.Applied) {
        if (history[seat.Applied].Kind == TRoomEntryKind::Line) {
            seat.Game->MarkUsed(history[seat.Applied].Text);
        }
    }
}

// The next line this seat's game accepts: the check every player's game makes.
std::optional<std::string> PickLine(TSeatPlayer& seat, const std::vector<std::string>& lines) {
    for (size_t tried = 0; tried < lines.size(); ++tried) {
        const std::string& line = lines[seat.Next % lines.size()];
        ++seat.Next;
        if (seat.Game->Check(line) == TAnswerVerdict::Accepted) {
            return line;
        }
    }
    return std::nullopt;
}

// Replays the history with the rule of turns (joining order, seats leave on time-up or
// removal) and counts the lines said by a seat whose turn it was not.
int TurnsOutOfOrder(const std::vector<TRoomEntry>& history) {
    std::vector<int> order;
    std::set<int> out;
    int expected = 0;
    auto nextIn = [&](int after) {
        const auto at = std::find(order.begin(), order.end(), after);
        const size_t from = at == order.end() ? 0 : static_cast<size_t>(at - order.begin()) + 1;
        for (size_t k = 0; k < order.size(); ++k) {
            const int s = order[(from + k) % order.size()];
            if (!out.contains(s)) {
                return s;
            }
        }
        return 0;
    };
    int wrong = 0;
    for (const TRoomEntry& e : history) {
        switch (e.Kind) {
        case TRoomEntryKind::Join:
            order.push_back(e.Seat);
            break;
        case TRoomEntryKind::Start:
            if (expected == 0) {
                expected = nextIn(0);
            }
            break;
        case TRoomEntryKind::Line:
            if (e.Seat != expected) {
                ++wrong;
            }
            expected = nextIn(e.Seat);
            break;
        case TRoomEntryKind::TimeUp:
        case TRoomEntryKind::Absent:
        case TRoomEntryKind::Remove:
            out.insert(e.Seat);
            if (e.Seat == expected) {
                expected = nextIn(e.Seat);
            }
            break;
        default:
            break;
        }
    }
    return wrong;
}

bool SameEntries(const std::vector<TRoomEntry>& a, const std::vector<TRoomEntry>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Number != b[i].Number || a[i].Kind != b[i].Kind || a[i].Seat != b[i].Seat ||
            a[i].Text != b[i].Text) {
            return false;
        }
    }
    return true;
}

} // namespace

TPoemArray HeadlessPoems(int lines) {
    // Seven characters: 花 and six more spelling the sentence's number in base 36, so that
    // every sentence is distinct; four sentences to a poem.
    static const char* const kDigits[] = {"春", "风", "月", "夜", "山", "水", "江", "云", "雨",
                                          "雪", "柳", "草", "燕", "莺", "桃", "杏", "梅", "竹",
                                          "松", "石", "舟", "桥", "楼", "城", "门", "酒", "琴",
                                          "书", "剑", "灯", "烟", "霜", "露", "星", "天", "人"};
    const int wanted = lines + lines / 2 + 64;
    TPoemArray poems;
    std::string content;
    for (int n = 0; n < wanted; ++n) {
        std::string sentence = "花";
        int v = n;
        for (int d = 0; d < 6; ++d) {
            sentence += kDigits[v % 36];
            v /= 36;
        }
        content += sentence + (n % 2 == 0 ? "，" : "。");
        if (n % 4 == 3 || n + 1 == wanted) {
            TPoemRecord poem{
                Utf8ToAnsi("无题"), Utf8ToAnsi("佚名"), Utf8ToAnsi("唐"), Utf8ToAnsi(content), {}};
            int count = 0;
            SplitSentences(poem.Content, poem.Sentences, count);
            poems.push_back(poem);
            content.clear();
        }
    }
    return poems;
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())));
    return values[at];
}

THeadlessRoundReport PlayHeadlessRound(const TPoemStore& store,
                                       const THeadlessRoundOptions& options) {
    THeadlessRoundReport report;
    const auto started = TClock::now();
    const std::vector<std::string> lines = Candidates(store);
    std::string error;

    TClassClient teacher(options.ConnInfo);
    TRoomSetup setup;
    setup.Rule.Keyword = Utf8ToAnsi("花");
    setup.CountdownSeconds = options.CountdownSeconds;
    if (!teacher.Connect(error)) {
        report.Failure = "teacher cannot connect: " + error;
        return report;
    }
    if (const TClassReply opened = teacher.OpenRoom(setup); !opened.Ok) {
        report.Failure = "cannot open a room: " + opened.Detail;
        return report;
    }

    // Every seat connects and joins at once, each from a thread of its own as from a
    // computer of its own.
    std::vector<TSeatPlayer> seats(static_cast<size_t>(options.Seats));
    std::vector<std::string> joinErrors(seats.size());
    const auto joinStart = TClock::now();
    {
        std::vector<std::thread> joiners;
        for (size_t i = 0; i < seats.size(); ++i) {
            joiners.emplace_back([&, i] {
                seats[i].Client = std::make_unique<TClassClient>(options.ConnInfo);
                std::string e;
                if (!seats[i].Client->Connect(e)) {
                    joinErrors[i] = e;
                    return;
                }
                const TClassReply joined = seats[i].Client->Join(
                    teacher.Code(), Utf8ToAnsi("学生") + std::to_string(i + 1));
                if (!joined.Ok) {
                    joinErrors[i] = joined.Detail;
                }
            });
        }
        for (std::thread& t : joiners) {
            t.join();
        }
    }
    report.JoinMs = MsSince(joinStart, TClock::now());
    for (size_t i = 0; i < seats.size(); ++i) {
        if (!joinErrors[i].empty()) {
            report.Failure = "seat " + std::to_string(i + 1) + " cannot join: " + joinErrors[i];
            return report;
        }
        seats[i].Game =
            std::make_unique<TFeihualingGame>(store, SeededIndex(i + 1), [] { return int64_t{0}; });
        TRule rule;
        rule.Keyword = Utf8ToAnsi("花");
        seats[i].Game->Start(rule, false, TGameOptions{});
        seats[i].Next = i * (lines.size() / seats.size());
    }
    if (const TClassReply go = teacher.Control(TClassCommand::Start); !go.Ok) {
        report.Failure = "cannot start: " + go.Detail;
        return report;
    }

    // Everyone who watches the room: the seats, then the teacher's screen.
    std::vector<TClassClient*> watchers;
    for (TSeatPlayer& s : seats) {
        watchers.push_back(s.Client.get());
    }
    watchers.push_back(&teacher);
    std::vector<bool> watcherLost(watchers.size(), false);
    std::vector<TClock::time_point> retryAt(watchers.size());

    std::map<int, TClock::time_point> sentAt;   // line number → when its seat sent it
    std::map<int, int> seenBy;                  // line number → watchers that have read it
    std::map<int, TClock::time_point> lastSeen; // line number → when the last one read it
    bool restarted = false;
    bool killed = false;
    auto lastProgress = TClock::now();
    // When the teacher's screen last read the turn's time left, and at which entry.
    TClock::time_point turnReadAt = TClock::now();
    int turnNumber = -1;

    auto noteSeen = [&](TClassClient& c, size_t before) {
        const auto now = TClock::now();
        const auto& history = c.View().History;
        for (size_t k = before; k < history.size(); ++k) {
            if (history[k].Kind == TRoomEntryKind::Line) {
                ++seenBy[history[k].Number];
                lastSeen[history[k].Number] = now;
            }
        }
    };
    auto refresh = [&](size_t w) {
        TClassClient& c = *watchers[w];
        const size_t before = c.View().History.size();
        std::string e;
        if (!c.Refresh(e)) {
            watcherLost[w] = true;
            retryAt[w] = TClock::now();
        }
        noteSeen(c, before);
    };
    for (size_t w = 0; w < watchers.size(); ++w) {
        refresh(w);
    }

    while (report.LinesSaid < options.Lines) {
        if (MsSince(lastProgress, TClock::now()) > options.StallMs) {
            report.Failure = "no line for " + std::to_string(options.StallMs) + " ms after " +
                             std::to_string(report.LinesSaid) + " lines";
            break;
        }
        if (!restarted && options.RestartAfter >= 0 && report.LinesSaid >= options.RestartAfter &&
            options.Restart) {
            restarted = true;
            options.Restart();
        }
        if (!killed && options.KillAfter >= 0 && report.LinesSaid >= options.KillAfter) {
            killed = true;
            const size_t k = static_cast<size_t>(options.KillSeat - 1);
            seats[k].Killed = true;
            seats[k].Client->Disconnect();
        }

        // Wait for the server to say something to anyone.
        std::vector<pollfd> fds;
        std::vector<size_t> owners;
        for (size_t w = 0; w < watchers.size(); ++w) {
            const bool dead = w < seats.size() && seats[w].Killed;
            if (!dead && !watcherLost[w] && watchers[w]->Socket() >= 0) {
                fds.push_back({watchers[w]->Socket(), POLLIN, 0});
                owners.push_back(w);
            }
        }
        ::poll(fds.data(), fds.size(), 20);
        for (size_t f = 0; f < fds.size(); ++f) {
            if (fds[f].revents == 0) {
                continue;
            }
            const size_t w = owners[f];
            const TClassClient::TInput in = watchers[w]->ReadInput();
            if (in.Lost) {
                watcherLost[w] = true;
                retryAt[w] = TClock::now();
            } else if (in.News) {
                refresh(w);
            }
        }
        // Those who lost the server try again every 100 ms, and read what they missed.
        for (size_t w = 0; w < watchers.size(); ++w) {
            const bool dead = w < seats.size() && seats[w].Killed;
            if (dead || !watcherLost[w] || TClock::now() < retryAt[w]) {
                continue;
            }
            const size_t before = watchers[w]->View().History.size();
            std::string e;
            if (watchers[w]->Connect(e)) {
                watcherLost[w] = false;
                ++report.Rejoins;
                noteSeen(*watchers[w], before);
            } else {
                retryAt[w] = TClock::now() + std::chrono::milliseconds(100);
            }
        }
        // The seat whose turn its own screen shows says its line.
        for (size_t i = 0; i < seats.size(); ++i) {
            TSeatPlayer& seat = seats[i];
            const TRoomView& view = seat.Client->View();
            if (seat.Killed || watcherLost[i] || view.Phase != TRoomPhase::Playing ||
                view.TurnSeat != seat.Client->Seat()) {
                continue;
            }
            ApplyHistory(seat);
            const std::optional<std::string> line = PickLine(seat, lines);
            if (!line) {
                report.Failure = "no line left to say";
                break;
            }
            const auto t0 = TClock::now();
            const TClassReply said = seat.Client->Say(*line);
            if (said.Ok) {
                sentAt[said.Number] = t0;
                ++report.LinesSaid;
                lastProgress = TClock::now();
            } else if (said.Refusal == TClassRefusal::Lost) {
                watcherLost[i] = true;
                retryAt[i] = TClock::now();
            } else {
                // Refused (the screen was behind): read the room again before trying.
                refresh(i);
            }
            break; // one line per pass: the others hear of it first
        }
        if (!report.Failure.empty()) {
            break;
        }
        // A turn whose time is out by the server's clock: the teacher's game asks the server
        // to move on when its own screen's countdown has run out.
        if (options.CountdownSeconds > 0 && !watcherLost.back()) {
            const TRoomView& view = teacher.View();
            if (view.LastNumber() != turnNumber) {
                turnNumber = view.LastNumber();
                turnReadAt = TClock::now();
            }
            if (view.TurnLeftMs && MsSince(turnReadAt, TClock::now()) > *view.TurnLeftMs + 50) {
                const TClassReply tick = teacher.Tick();
                if (tick.Refusal == TClassRefusal::Lost) {
                    watcherLost.back() = true;
                    retryAt.back() = TClock::now();
                }
                turnReadAt = TClock::now();
            }
        }
    }

    // The teacher ends the round; everyone reads the room one last time.
    const TClassReply ended = teacher.Control(TClassCommand::End);
    if (report.Failure.empty() && !ended.Ok) {
        report.Failure = "cannot end the round: " + ended.Detail;
    }
    for (size_t w = 0; w < watchers.size(); ++w) {
        if (w < seats.size() && seats[w].Killed) {
            continue;
        }
        const size_t before = watchers[w]->View().History.size();
        std::string e;
        if ((watcherLost[w] && !watchers[w]->Connect(e)) || !watchers[w]->Refresh(e)) {
            report.Failure = "watcher " + std::to_string(w) + " cannot read the room: " + e;
        }
        noteSeen(*watchers[w], before);
    }

    const auto& history = teacher.View().History;
    for (size_t w = 0; w + 1 < watchers.size(); ++w) {
        if (!seats[w].Killed && !SameEntries(watchers[w]->View().History, history)) {
            report.SameHistory = false;
        }
    }
    std::set<std::string> said;
    std::map<int, int> linesOf;
    int expectedNumber = 1;
    for (const TRoomEntry& e : history) {
        if (e.Number != expectedNumber++) {
            report.SameHistory = false; // a gap: an entry lost
        }
        if (e.Kind == TRoomEntryKind::Line) {
            if (!said.insert(SentenceKey(e.Text)).second) {
                ++report.RepeatedLines;
            }
            ++linesOf[e.Seat];
        } else if (e.Kind == TRoomEntryKind::TimeUp) {
            ++report.TimeUps;
        }
    }
    report.TurnsOutOfOrder = TurnsOutOfOrder(history);
    // The server's own scores against the lines in the history, and every seat's view of
    // them against the server's.
    std::vector<TRoomSeat> kept;
    std::string seatsError;
    if (!teacher.ServerSeats(kept, seatsError) || kept.size() != seats.size()) {
        report.ScoresAgree = false;
    }
    for (const TRoomSeat& s : kept) {
        if (s.Score != linesOf[s.Seat]) {
            report.ScoresAgree = false;
        }
        for (size_t w = 0; w < watchers.size(); ++w) {
            if (w < seats.size() && seats[w].Killed) {
                continue;
            }
            const TRoomSeat* seen = watchers[w]->View().FindSeat(s.Seat);
            if (seen == nullptr || seen->Score != s.Score || seen->In != s.In) {
                report.ScoresAgree = false;
            }
        }
    }
    const size_t liveWatchers =
        watchers.size() -
        static_cast<size_t>(std::count_if(seats.begin(), seats.end(),
                                          [](const TSeatPlayer& s) { return s.Killed; }));
    for (const auto& [number, t0] : sentAt) {
        if (seenBy[number] >= static_cast<int>(liveWatchers) && lastSeen.contains(number)) {
            report.LatencyMs.push_back(MsSince(t0, lastSeen[number]));
        }
    }
    report.Seconds = MsSince(started, TClock::now()) / 1000.0;
    return report;
}
