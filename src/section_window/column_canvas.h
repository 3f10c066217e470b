#pragma once
// The column canvas: a plain widget that hands its paint, mouse, wheel and
// focus events to the section window's Canvas1_ handlers.

#include <QWidget>

class Window1;

class ColumnCanvas : public QWidget {
    Q_OBJECT

public:
    explicit ColumnCanvas(Window1 *owner, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Window1 *owner_;
};
