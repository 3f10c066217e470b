#pragma once
// A tab panel whose pages are widgets that stand anywhere in the window.
// QTabWidget places each page inside its own pane at an offset that depends
// on the style; here the panel only draws its tabs and its pane, and the
// widgets of a page keep the positions their window gave them. Selecting a
// page shows its widgets and hides those of the other pages.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class QTabBar;

namespace toolkit {

class TabPanel : public QWidget {
    Q_OBJECT

public:
    explicit TabPanel(QWidget *parent = nullptr);

    // The page captions, in order; the first page is selected.
    void setPageCaptions(const QStringList &captions);
    int pageCount() const;
    QString pageCaption(int page) const;
    QTabBar *tabBar() const { return bar_; }

    // The selected page, counted from 0.
    int value() const;
    void setValue(int page);

    // Makes w a widget of the page (counted from 0): shown only while that
    // page is selected.
    void addToPage(int page, QWidget *w);

Q_SIGNALS:
    // The selected page changed; its widgets are already shown.
    void changed(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPage(int page);
    void placeTabBar(); // the tabs along the top edge, as wide as they need

    QTabBar *bar_;
    std::vector<std::vector<QPointer<QWidget>>> pages_;
};

} // namespace toolkit
