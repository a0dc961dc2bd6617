#pragma once
// SpinButton: a two-direction spin button. Each step raises one
// notification for its direction: a click on an arrow, each auto-repeat
// while an arrow is held, or the Up / Down key while the control has focus.
// It keeps no value of its own.
#include <QWidget>

class QToolButton;

namespace valorin {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void spinUp();
    void spinDown();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace valorin
