#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace korva::report {

// A fixed-width character page printer: texts are placed at a line and column
// (both counted from 1) of a page of so many lines and columns; the document is
// the pages' text, written to a file or to a raw print queue when it is closed.
class TextPrinter {
public:
    enum class Align { Left, Right };
    struct Item {
        int page, line, column;
        QString text;
        Align align;
        QString font;     // "" (default), "normal", "condensed17"...
    };

    void setLinesPerInch(int n) { linesPerInch_ = n; }
    void setDefaultPitch(int cpi) { pitch_ = cpi; }
    void setLinesPerPage(int n) { linesPerPage_ = n; }
    void setColumns(int n) { columns_ = n; }
    int linesPerPage() const { return linesPerPage_; }
    int columns() const { return columns_; }
    int linesPerInch() const { return linesPerInch_; }
    int defaultPitch() const { return pitch_; }

    // Starts an empty document with one page.
    void openDocument();
    void newPage();
    // Left: the text starts at the column; Right: the text ends at it. Text beyond
    // the page's edges is cut off; a later text overwrites an earlier one.
    void print(int line, int column, const QString& text, Align align = Align::Left, const QString& font = {});
    // Ends the document; its text stays available and is written out when a
    // destination is set (the queue first, else the file).
    void closeDocument();
    // Ends the document without writing it anywhere (its text stays available).
    void abandonDocument() { open_ = false; }

    bool isOpen() const { return open_; }
    int pageCount() const { return int(pages_.size()); }
    // Lines of a page (0-based), trailing blanks removed, always linesPerPage lines.
    QStringList pageLines(int page) const;
    // All pages: lines ended by "\n", pages separated by a form feed.
    QString text() const;
    // What a raw print queue gets: each page's lines up to its last printed one, the
    // page ended by a form feed (the printer moves to the next form itself), in the
    // queue's code page.
    QByteArray queueData() const;
    const std::vector<Item>& items() const { return items_; }

    // Destination: a raw print queue (lp -d QUEUE -o raw) or a file (UTF-8 text as text()).
    QString queue;
    QString fileName;
    // Character set of the printer behind the queue: "CP850" (the default), "ISO-8859-1" or "UTF-8".
    QString queueCodePage = QStringLiteral("CP850");

    // Text in one of the code pages above; characters the page lacks become '?'.
    // Throws std::runtime_error for an unknown code page.
    static QByteArray encode(const QString& text, const QString& codePage);

    // Writes text to the queue or the file; throws std::runtime_error on failure. A file
    // is replaced only once the new text is completely written: a failure leaves the
    // earlier file as it was.
    static void sendToQueue(const QString& queue, const QByteArray& data);
    static void writeFile(const QString& fileName, const QByteArray& data);

private:
    std::vector<std::vector<QString>> pages_;
    std::vector<Item> items_;
    int linesPerInch_ = 6, pitch_ = 10, linesPerPage_ = 66, columns_ = 80;
    bool open_ = false;
};

} // namespace korva::report
