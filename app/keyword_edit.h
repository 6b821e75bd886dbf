// The keyword box's limit of a few code page 936 bytes, for every way text gets in.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

// Validates each change of a line edit against the text it held before, so that a paste
// keeps what fits and a character that does not fit is refused.
class TAnsiLimitValidator : public QValidator {
  public:
    TAnsiLimitValidator(std::size_t maxBytes, QObject* parent);
    State validate(QString& input, int& pos) const override;

  private:
    State Limit(QString& input, int& pos) const;

    std::size_t FMaxBytes;
    mutable QString FAccepted; // the text as it stands after the last accepted edit
};
