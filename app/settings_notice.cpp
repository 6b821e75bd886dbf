// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_notice.h"

#include "app/message_box.h"
#include "store/text_cp936.h"

#include <algorithm>
#include <utility>

namespace {

const char* const kCaptionUtf8 = "提示";

} // namespace

TSettingsNotices::TSettingsNotices(TMessageBoxSink boxes) : FBoxes(std::move(boxes)) {}

void TSettingsNotices::ReportUnreadable(const TSettings& settings) {
    // A file that reads again is forgotten: should it break later, that is news again.
    std::erase_if(FReported, [&settings](const std::string& path) {
        return std::find(settings.UnreadableFiles.begin(), settings.UnreadableFiles.end(), path) ==
               settings.UnreadableFiles.end();
    });
    for (const std::string& path : settings.UnreadableFiles) {
        if (!FReported.insert(path).second) {
            continue;
        }
        FBoxes({Utf8ToAnsi("无法读取设置文件：\n" + path + "\n本次运行使用默认设置。"),
                Utf8ToAnsi(kCaptionUtf8), TMsgIcon::Warning});
    }
}

void TSettingsNotices::ReportKeptBroken(const std::string& path, const std::string& keptAs) {
    FReported.erase(path);
    FBoxes(
        {Utf8ToAnsi("无法读取的设置文件已原样保留为：\n" + keptAs + "\n新的设置已写入：\n" + path),
         Utf8ToAnsi(kCaptionUtf8), TMsgIcon::Warning});
}
