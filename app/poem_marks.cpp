// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/poem_marks.h"

#include "app/handler_guard.h"
#include "app/keyword_marks.h"
#include "app/qtext.h"
#include "game/fitting_chars.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTextOption>
#include <QtMath>

namespace {

// Paints the label's text with its marks in place of the label's own plain drawing, laying
// the lines out as a word-wrapped label does, so that nothing moves.
class TPoemMarks : public QObject {
  public:
    explicit TPoemMarks(QLabel* label) : QObject(label) {
        setObjectName(kName);
        label->installEventFilter(this);
    }

    static constexpr const char* kName = "fittingMarks";

    QString Text;
    QList<QTextLayout::FormatRange> Ranges;

    bool Active(const QLabel* label) const { return !Ranges.isEmpty() && label->text() == Text; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = qobject_cast<QLabel*>(watched);
        if (event->type() != QEvent::Paint || label == nullptr || !Active(label)) {
            return false;
        }
        RunGuarded([&] { Paint(*label); });
        return true;
    }

  private:
    void Paint(QLabel& label) const {
        // Line breaks as the label takes them: CR LF, CR or LF end a line.
        QString shown;
        std::vector<int> at(static_cast<size_t>(Text.size()) + 1, 0);
        for (qsizetype i = 0; i < Text.size(); ++i) {
            at[static_cast<size_t>(i)] = static_cast<int>(shown.size());
            const QChar c = Text[i];
            if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') {
                continue;
            }
            shown += (c == u'\n' || c == u'\r') ? QChar(QChar::LineSeparator) : c;
        }
        at.back() = static_cast<int>(shown.size());

        QList<QTextLayout::FormatRange> ranges;
        for (const auto& range : Ranges) {
            const auto start = static_cast<size_t>(range.start);
            const auto end = static_cast<size_t>(range.start + range.length);
            if (end >= at.size()) {
                continue;
            }
            QTextLayout::FormatRange moved = range;
            moved.start = at[start];
            moved.length = at[end] - at[start];
            ranges.push_back(moved);
        }

        QPainter painter(&label);
        painter.setFont(label.font());
        QTextLayout layout(shown, label.font(), &label);
        QTextOption option(label.alignment());
        option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setFormats(ranges);

        const QRect area = label.contentsRect();
        const qreal leading = QFontMetricsF(label.font()).leading();
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            height = qCeil(height + leading);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();

        painter.setPen(label.palette().color(label.foregroundRole()));
        layout.draw(&painter, area.topLeft());
    }
};

TPoemMarks* MarksOf(const QLabel* label) {
    // By name: the class has no meta-object of its own for findChild to tell it by.
    return dynamic_cast<TPoemMarks*>(
        label->findChild<QObject*>(TPoemMarks::kName, Qt::FindDirectChildrenOnly));
}

} // namespace

void MarkPoemSentence(QLabel* label, const std::string& sentence, const TRule& rule) {
    if (label == nullptr) {
        return;
    }
    const QString text = label->text();
    const std::string ansi = QStringToAnsi(text);
    const QList<QTextLayout::FormatRange> ranges =
        FittingRanges(ansi, FittingCharsIn(ansi, sentence, rule));
    TPoemMarks* marks = MarksOf(label);
    if (marks == nullptr) {
        if (ranges.isEmpty()) {
            return;
        }
        marks = new TPoemMarks(label);
    }
    marks->Text = text;
    marks->Ranges = ranges;
    label->update();
}

void ClearPoemMarks(QLabel* label) {
    if (label == nullptr) {
        return;
    }
    if (TPoemMarks* marks = MarksOf(label)) {
        marks->Ranges.clear();
        label->update();
    }
}

QList<QTextLayout::FormatRange> PoemMarks(const QLabel* label) {
    const TPoemMarks* marks = label != nullptr ? MarksOf(label) : nullptr;
    return marks != nullptr && marks->Active(label) ? marks->Ranges
                                                    : QList<QTextLayout::FormatRange>();
}
