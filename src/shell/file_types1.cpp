/*
 * Keeps one process-wide table of file types and turns a type's name into the filter string for a
 * file dialog. Initialize fills the table from fixed rows, and until it has run the accessors
 * yield null and lookups by name find nothing. After that the accessors reach a type by its row
 * index, while find walks the list in registration order. dialogFilter builds on find, so a name
 * it cannot match still gives a usable filter.
 */
#include "shell/file_types1.h"

#include "toolkit/text.h"

#include <array>
#include <memory>

namespace FileTypes1 {
namespace {

// Indexes both Registry::types and the rows in Initialize, so the order here must match the order
// there. RowCount has to stay last, as it sizes both arrays.
enum Row {
    RText, RTextTabSeparatedValues, RPdf, RImagePict, RUntitled, RApplicationText, RImageSvg,
    RPng, RJpeg, RImageTiff, RTextHtml, RTextKML, RImageEmf, RowCount
};

// The array owns the types; the list holds plain pointers to the same objects. Each object has its
// own heap allocation, so pointers given out stay valid until the registry is destroyed at exit.
struct Registry {
    std::array<std::unique_ptr<FileType>, RowCount> types;
    QList<const FileType *> all;
};

Registry &registry()
{
    static Registry r;
    return r;
}

const FileType *at(Row row) { return registry().types[row].get(); }

} // namespace

QStringList FileType::extensionList() const
{
    return extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void Initialize()
{
    Registry &r = registry();
    // A second pass would replace the objects in types, destroying the old ones while the list and
    // callers still point to them.
    if (!r.all.isEmpty())
        return;
    struct RowValues {
        const char *name, *extensions, *macType, *macCreator, *uti, *caption, *dialogExtensions;
    };
    // A row left out in the middle would still compile and shift every later type onto the wrong
    // accessor.
    static const RowValues rows[RowCount] = {
        {"text/plain", ".txt;.text;.csv;.asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak",
         "TEXT", "????", "public.text", "Text files", ".txt;.csv"},
        {"text/tab-separated-values", ".tsv", "TEXT", "XCEL", "", "Tab-separated files", ""},
        {"application/pdf", ".pdf", "PDF ", "prvw", "com.adobe.pdf", "PDF documents", ""},
        {"image/pict", ".pict;.pic;.pct", "PICT", "ttxt", "com.apple.pict", "PICT pictures", ""},
        {"Untitled", "", "", "", "", "Untitled", ""},
        {"application/text", ".1st;.nfo;.readme;readme;.stnt", "TEXT", "text", "", "Read-me files", ""},
        {"image/svg", "svg", "SVG ", "text", "public.svg", "SVG files", ""},
        {"image/png", ".png", "PNGf", "ogle", "public.png", "PNG images", ""},
        {"image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", "public.jpeg", "JPEG images", ""},
        {"image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", "public.tiff", "TIFF images", ""},
        {"text/html", ".htm;.html", "TEXT", "????", "public.html", "HTML documents", ""},
        {"text/kml", ".kml", "TEXT", "????", "public.text", "KML files", ""},
        {"Image/emf", ".emf", "EMF", "????", "public.emf", "EMF pictures", ""},
    };
    for (int row = 0; row < RowCount; ++row) {
        auto type = std::make_unique<FileType>();
        type->name = QString::fromUtf8(rows[row].name);
        type->extensions = QString::fromUtf8(rows[row].extensions);
        type->macType = QString::fromUtf8(rows[row].macType);
        type->macCreator = QString::fromUtf8(rows[row].macCreator);
        type->mimeType = QString();
        type->imported = true;
        type->conformsTo = QString();
        type->uti = QString::fromUtf8(rows[row].uti);
        type->dialogCaption = QString::fromUtf8(rows[row].caption);
        type->dialogExtensions = QString::fromUtf8(rows[row].dialogExtensions);
        // The pointer must be taken before the move on the next line, which leaves the local one
        // null.
        r.all.append(type.get());
        r.types[row] = std::move(type);
    }
}

const QList<const FileType *> &pAllFileTypes() { return registry().all; }

const FileType *Text() { return at(RText); }
const FileType *TextTabSeparatedValues() { return at(RTextTabSeparatedValues); }
const FileType *Pdf() { return at(RPdf); }
const FileType *ImagePict() { return at(RImagePict); }
const FileType *Untitled() { return at(RUntitled); }
const FileType *ApplicationText() { return at(RApplicationText); }
const FileType *ImageSvg() { return at(RImageSvg); }
const FileType *Png() { return at(RPng); }
const FileType *Jpeg() { return at(RJpeg); }
const FileType *ImageTiff() { return at(RImageTiff); }
const FileType *TextHtml() { return at(RTextHtml); }
const FileType *TextKML() { return at(RTextKML); }
const FileType *ImageEmf() { return at(RImageEmf); }

const FileType *find(const QString &typeName)
{
    for (const FileType *t : pAllFileTypes()) {
        if (toolkit::sameText(t->name, typeName))
            return t;
    }
    return nullptr;
}

QString dialogFilter(const QString &typeName)
{
    const FileType *t = find(typeName);
    QStringList patterns;
    if (t) {
        // The dialog's own list wins over the registered one: text/plain offers .txt and .csv, not
        // .cpp or .java.
        const QStringList extensions = t->dialogExtensions.isEmpty()
            ? t->extensionList()
            : t->dialogExtensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &ext : extensions) {
            // "svg" is registered without its point; a pattern always has one.
            const QString pattern = ext.startsWith(QLatin1Char('.')) ? QLatin1Char('*') + ext
                                                                     : QStringLiteral("*.") + ext;
            // Compared after the point is added, so "svg" and ".svg" would give a single "*.svg".
            if (!patterns.contains(pattern))
                patterns << pattern;
        }
    }
    const QString everyFile = QStringLiteral("All files (*)");
    // An unknown type has no patterns and so leaves here, which is why t can be dereferenced
    // below.
    if (patterns.isEmpty())
        return t ? everyFile : QStringLiteral("%1 (*);;%2").arg(typeName, everyFile);
    return QStringLiteral("%1 (%2);;%3").arg(t->dialogCaption, patterns.join(QLatin1Char(' ')), everyFile);
}

} // namespace FileTypes1
