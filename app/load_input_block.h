// Holds off the user while a load lets the window process messages: clicks, keys, the wheel
// and closing go nowhere in the window and its children; painting goes on. A close asked
// for meanwhile is carried out once the load is over.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class TLoadInputBlock : public QObject {
  public:
    explicit TLoadInputBlock(QWidget* window);
    ~TLoadInputBlock() override;
    TLoadInputBlock(const TLoadInputBlock&) = delete;
    TLoadInputBlock& operator=(const TLoadInputBlock&) = delete;

    bool CloseDeferred() const { return FCloseDeferred; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool BelongsToWindow(QObject* object) const;

    QPointer<QWidget> FWindow;
    bool FCloseDeferred = false;
};
