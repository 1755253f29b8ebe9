#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class ZipEntryReader;

namespace pugi {
class xml_document;
}

// A .docx template whose table cells are filled with text, for printing
// ballots onto a prepared document. Tables count from 1 in document order
// (tables nested inside a cell are not counted, as a word processor's table
// list does not count them), rows from 1 within the table, cells from 1
// within the row.
//
//     DocxTemplate document;
//     if (!document.loadData(binfile)) ...                // or load(path)
//     document.setCellText(1, 1, 2, unitName);            // false + errorString() if no such cell
//     if (!document.save(tempFolder + u"/"_s + fileName)) ...
//     // the caller then opens the saved file with the desktop's viewer
//
// setCellText() replaces everything in the cell with the text and keeps the
// formatting of the cell's first run and first paragraph, however the
// template's text was split into runs. Line breaks in the text start new
// paragraphs; tabs become tab characters.
class DocxTemplate
{
public:
    DocxTemplate();
    ~DocxTemplate();
    DocxTemplate(const DocxTemplate &) = delete;
    DocxTemplate &operator=(const DocxTemplate &) = delete;

    // Loads a template file or its bytes; false with errorString() when it is
    // not a readable .docx document.
    bool load(const QString &path);
    bool loadData(const QByteArray &data);

    int tableCount() const;

    // Replaces the text of cell (row, column) of table `table`, all 1-based.
    bool setCellText(int table, int row, int column, const QString &text);

    // Text of a cell, paragraphs joined with "\n" (for checks and previews).
    QString cellText(int table, int row, int column) const;

    // Writes the document to `path`, replacing it atomically.
    bool save(const QString &path);
    // The document as .docx bytes.
    bool saveData(QByteArray *data);

    QString errorString() const { return m_error; }

private:
    struct Entry
    {
        QString name;
        QByteArray data;
    };
    bool loadEntries(ZipEntryReader &zip);
    bool fail(const QString &message);

    QList<Entry> m_entries;
    QString m_documentPart;
    std::unique_ptr<pugi::xml_document> m_document;
    QString m_error;
};
