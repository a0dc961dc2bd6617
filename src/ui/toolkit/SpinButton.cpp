/*
 * Builds a spin control from two stacked arrow buttons that repeat while held and never take
 * focus. Focus stays on the container, which turns the Up and Down keys into the same spinUp and
 * spinDown signals that the buttons' clicks raise.
 */
#include "ui/toolkit/SpinButton.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace valorin {

namespace {
QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(arrow);
    // While an arrow is held, each repeat is a separate click and so a separate step.
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    // Expanding lets the two buttons share the control's height equally.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return b;
}
} // namespace

SpinButton::SpinButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    up_ = arrowButton(this, Qt::UpArrow, "spinUpButton");
    down_ = arrowButton(this, Qt::DownArrow, "spinDownButton");
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(up_);
    box->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, &SpinButton::spinUp);
    connect(down_, &QToolButton::clicked, this, &SpinButton::spinDown);
}

void SpinButton::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Up)
        emit spinUp();
    else if (e->key() == Qt::Key_Down)
        emit spinDown();
    else
        QWidget::keyPressEvent(e);
}

} // namespace valorin
