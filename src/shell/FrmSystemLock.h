#pragma once

#include "shell/GateDialog.h"

class QLabel;
class QLineEdit;
class QStatusBar;
class QTimer;

// The lock screen: a modal top-level window in front of the hidden main
// window until the operator types again the name and password of the last
// sign-in. It can be neither closed nor moved; a fresh one is made for every
// lock, so the boxes start empty and the label at its starting place.
class FrmSystemLock : public GateDialog {
    Q_OBJECT
public:
    FrmSystemLock();

protected:
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CmdUnlock_Click();
    void TmrMoveText1_Timer();
    void TmrMoveText2_Timer();
    void placeMovingLabel();
    QPoint centredPosition() const;

    QLabel *LblLockMove;
    QLineEdit *TxtUserName;
    QLineEdit *TxtPassword;
    QStatusBar *StatusBar1;
    QTimer *TmrMoveText1;
    QTimer *TmrMoveText2;
    // The moving label's left in twips, kept exactly; pixels are derived.
    int movingLabelLeft_ = 960;
};
