// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyword_marks.h"

#include "app/qtext.h"

#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextDocument>
#include <utility>

namespace {

struct TLineMarks : QTextBlockUserData {
    QList<QTextLayout::FormatRange> Ranges;
};

// Lays the marks over the lines that carry them. Its formats belong to the layout, not to
// the document, so the box's text, and what a copy from it gives, stay plain.
class THistoryMarks : public QSyntaxHighlighter {
  public:
    THistoryMarks(QTextDocument* document, std::function<bool()> enabled)
        : QSyntaxHighlighter(document), FEnabled(std::move(enabled)) {
        setObjectName(kName);
    }

    static constexpr const char* kName = "fittingMarks";

    void SetEnabled(std::function<bool()> enabled) { FEnabled = std::move(enabled); }

  protected:
    void highlightBlock(const QString& /*text*/) override {
        const auto* marks = dynamic_cast<const TLineMarks*>(currentBlockUserData());
        if (marks == nullptr || (FEnabled && !FEnabled())) {
            return;
        }
        for (const auto& range : marks->Ranges) {
            setFormat(range.start, range.length, range.format);
        }
    }

  private:
    std::function<bool()> FEnabled;
};

THistoryMarks* MarksOf(QPlainTextEdit* memo) {
    // By name: the class has no meta-object of its own for findChild to tell it by.
    return dynamic_cast<THistoryMarks*>(memo->document()->findChild<QSyntaxHighlighter*>(
        THistoryMarks::kName, Qt::FindDirectChildrenOnly));
}

} // namespace

QTextCharFormat FittingCharFormat() {
    QTextCharFormat format;
    format.setForeground(QColor(139, 24, 24));
    format.setFontWeight(QFont::Bold);
    return format;
}

QList<QTextLayout::FormatRange> FittingRanges(std::string_view ansi,
                                              const std::vector<TCharSpan>& spans, int offset) {
    QList<QTextLayout::FormatRange> ranges;
    for (const TCharSpan& span : spans) {
        if (span.Start + span.Length > ansi.size()) {
            continue;
        }
        QTextLayout::FormatRange range;
        range.start = offset + static_cast<int>(AnsiToWide(ansi.substr(0, span.Start)).size());
        range.length = static_cast<int>(AnsiToWide(ansi.substr(span.Start, span.Length)).size());
        range.format = FittingCharFormat();
        ranges.push_back(range);
    }
    return ranges;
}

void MarkLastHistoryLine(QPlainTextEdit* memo, const QList<QTextLayout::FormatRange>& ranges,
                         const std::function<bool()>& enabled) {
    if (memo == nullptr) {
        return;
    }
    THistoryMarks* marks = MarksOf(memo);
    if (marks == nullptr) {
        if (ranges.isEmpty()) {
            return; // nothing to draw, and no need for the highlighter yet
        }
        marks = new THistoryMarks(memo->document(), enabled);
    } else {
        marks->SetEnabled(enabled);
    }
    QTextBlock line = memo->document()->lastBlock();
    auto* data = new TLineMarks;
    data->Ranges = ranges;
    line.setUserData(data);
    marks->rehighlightBlock(line);
}
