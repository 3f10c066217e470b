#pragma once
// A rectangle filled with one colour, with a bevelled border that looks
// pressed while the mouse button is down on it. Releasing the button, wherever
// the pointer then is, reports a click.

#include "model/records.h"

#include <QWidget>

class ColourSwatch : public QWidget {
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget *parent = nullptr);

    model::Color fillColour() const { return fill_; }
    void setFillColour(model::Color colour);
    bool pressed() const { return pressed_; }

Q_SIGNALS:
    // The button pressed on the swatch was released (the swatch looks raised again).
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    model::Color fill_ = 0;
    bool pressed_ = false;
};
