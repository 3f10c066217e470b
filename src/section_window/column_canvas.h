#pragma once
// The column canvas: a plain widget that hands its paint, mouse, wheel and
// focus events to the section window's Canvas1_ handlers.

#include <QRegion>
#include <QWidget>

class Window1;

class ColumnCanvas : public QWidget {
    Q_OBJECT

public:
    explicit ColumnCanvas(Window1 *owner, QWidget *parent = nullptr);

    // The rectangle being painted by the paint event in progress, and the
    // region of it that is painted.
    QRect paintArea() const { return paintArea_; }
    const QRegion &paintRegion() const { return paintRegion_; }

    // Pixels along each edge that the keyboard-focus frame covers.
    static constexpr int kFocusFrameWidth = 2;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    Window1 *owner_;
    bool pressTaken_ = false; // the last press was taken: its release is reported
    QPoint wheelRest_;        // wheel turn not yet reported, in eighths of a degree
    QRect paintArea_;
    QRegion paintRegion_;
};
