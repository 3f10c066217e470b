#pragma once
// A PDF document built page by page on the same drawing surface as the
// canvas. Pages use 72 units per inch (PDF points), top-down coordinates and
// no margins. The document is built in memory; a document begun for a file
// reaches that file only when CloseFile finishes it, and replaces an old
// file only once every byte is written.

#include <QByteArray>
#include <QString>

#include <memory>

namespace toolkit {

class Graphics;

class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    // Begins a new document, dropping any earlier one of this object. With a
    // path the finished document goes to that file; with an empty path it is
    // only kept in memory for GetBuffer.
    bool CreateNewPDF(const QString &path = QString());
    // 1 selects top-down coordinates (y grows downward from the top edge),
    // the only system this layer offers; any other value returns false.
    bool SetPageCoords(int coords);
    // Size of the pages appended afterwards, in points (default 612 x 792,
    // US Letter). Values that are not positive and finite return false and
    // change nothing. PDF page sizes are whole points: fractions are rounded.
    bool SetPageWidth(double width);
    bool SetPageHeight(double height);
    // Adds a page, which becomes the current page (ending an open one).
    // False, with no page added, when the size set is more than a page holds.
    bool Append();
    // The drawing surface of the current page; nullptr when no page is open.
    // It stays valid until the page ends.
    Graphics *PageGraphics();
    // Ends the current page.
    bool EndPage();
    // Finishes the document: writes the file, or completes the bytes in
    // memory. False when no page was appended or the file cannot be written
    // (errorString() says why); an existing file is then left as it was.
    bool CloseFile();
    // The finished document's bytes; empty until CloseFile succeeded.
    QByteArray GetBuffer() const;
    QString errorString() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace toolkit
