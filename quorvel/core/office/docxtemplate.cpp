/*
 * Holds a .docx package in memory, lets callers read and replace the text of table cells in its
 * main document part, and writes the package back out. loadEntries() copies every zip entry into
 * m_entries, finds the main part through _rels/.rels and parses it into m_document. cellText() and
 * setCellText() locate a cell through findCell(), which numbers tables, rows and cells from 1 in
 * document order. saveData() rebuilds a zip in memory from m_entries, putting the serialised
 * m_document in place of the main part, and save() writes those bytes to disk. Errors are stored
 * in m_error through fail().
 */
#include "docxtemplate.h"

#include "core/atomicsavefile.h"

#include "zipentryreader.h"

#include <QDir>

#include <pugixml.hpp>
#include <zip.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace {

// Each part is read with this 256 MiB cap. A larger part makes the load fail.
constexpr qint64 maxPartBytes = 256 * 1024 * 1024;

// Drops any namespace prefix so that "w:tbl" and "tbl" compare equal. The prefix itself is never
// checked against a namespace.
const char *localName(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool isNamed(const pugi::xml_node &node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), name) == 0;
}

// Rows of a table and cells of a row may sit inside content controls or custom XML.
bool isWrapper(const pugi::xml_node &node)
{
    return isNamed(node, "sdt") || isNamed(node, "sdtContent") || isNamed(node, "customXml");
}

// Looks through sdt, sdtContent and customXml wrappers at any depth, but does not look inside
// other elements. So only rows or cells that belong directly to `parent` are collected.
void collectChildren(const pugi::xml_node &parent, const char *name, std::vector<pugi::xml_node> *found)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (isNamed(child, name))
            found->push_back(child);
        else if (isWrapper(child))
            collectChildren(child, name, found);
    }
}

// Tables of the body in document order, not descending into tables (nested
// tables belong to their cell) nor into paragraphs (text boxes).
void collectTables(const pugi::xml_node &parent, std::vector<pugi::xml_node> *tables)
{
    // Any other element, including sdt wrappers, is searched further. Tables are not entered, so a
    // table nested in a cell is never counted on its own.
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (isNamed(child, "tbl"))
            tables->push_back(child);
        else if (!isNamed(child, "p"))
            collectTables(child, tables);
    }
}

// Searches depth-first and skips nested tables, so it returns the cell's own first paragraph
// rather than one inside a nested table. `parent` itself is never returned.
pugi::xml_node firstDescendant(const pugi::xml_node &parent, const char *name)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (isNamed(child, name))
            return child;
        if (child.type() == pugi::node_element && !isNamed(child, "tbl")) {
            if (pugi::xml_node found = firstDescendant(child, name))
                return found;
        }
    }
    return {};
}

pugi::xml_node firstChildNamed(const pugi::xml_node &parent, const char *name)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (isNamed(child, name))
            return child;
    }
    return {};
}

// The first run that carries text, else the first run at all.
pugi::xml_node firstTextRun(const pugi::xml_node &cell)
{
    // Remembers the first run seen, in case no run has a t child.
    pugi::xml_node firstRun;
    std::vector<pugi::xml_node> stack{cell};
    // Depth-first, in document order.
    while (!stack.empty()) {
        pugi::xml_node node = stack.back();
        stack.pop_back();
        if (isNamed(node, "r")) {
            if (!firstRun)
                firstRun = node;
            if (firstChildNamed(node, "t"))
                return node;
            continue;
        }
        // The `node != cell` check keeps the starting node from being skipped even if it is a
        // table.
        if (node != cell && isNamed(node, "tbl"))
            continue;
        std::vector<pugi::xml_node> children;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                children.push_back(child);
        }
        // Children are pushed in reverse so that the first child is popped first, which keeps
        // document order.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return firstRun;
}

// Characters XML 1.0 cannot carry are dropped; line ends become "\n".
QString cleanText(const QString &text)
{
    // For example, "a\r\nb\rc" becomes "a\nb\nc". Other control characters below U+0020 are
    // dropped, as are U+FFFE, U+FFFF and unpaired surrogates, while valid surrogate pairs are
    // kept.
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            result.append(u'\n');
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n' || c == u'\t' || c.unicode() >= 0x20) {
            if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                continue;
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                result.append(c);
                result.append(text.at(++i));
            } else if (!c.isSurrogate()) {
                result.append(c);
            }
        }
    }
    return result;
}

// Descends into wrapping elements such as hyperlinks, but skips nested tables, property blocks,
// deleted text and field instructions, so only visible text is gathered.
void appendCellText(const pugi::xml_node &node, QString *text)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (isNamed(child, "t"))
            text->append(QString::fromUtf8(child.text().get()));
        else if (isNamed(child, "tab"))
            text->append(u'\t');
        else if (isNamed(child, "br") || isNamed(child, "cr"))
            text->append(u'\n');
        else if (child.type() == pugi::node_element && !isNamed(child, "tbl") && !isNamed(child, "pPr")
                 && !isNamed(child, "rPr") && !isNamed(child, "delText") && !isNamed(child, "instrText"))
            appendCellText(child, text);
    }
}

} // namespace

DocxTemplate::DocxTemplate() = default;
DocxTemplate::~DocxTemplate() = default;

// Stores the message and returns false, so callers can write `return fail(...)`.
bool DocxTemplate::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool DocxTemplate::load(const QString &path)
{
    ZipEntryReader zip;
    if (!zip.open(path))
        return fail(QStringLiteral("模板文件无法打开或不是Word文档：%1").arg(QDir::toNativeSeparators(path)));
    return loadEntries(zip);
}

bool DocxTemplate::loadData(const QByteArray &data)
{
    ZipEntryReader zip;
    if (!zip.openData(data))
        return fail(QStringLiteral("模板不是有效的Word文档（.docx）。"));
    return loadEntries(zip);
}

bool DocxTemplate::loadEntries(ZipEntryReader &zip)
{
    // The reset happens before reading, so a failed load leaves m_document null.
    m_entries.clear();
    m_document.reset();
    m_error.clear();
    const QString notDocument = QStringLiteral("模板不是有效的Word文档（.docx）。");
    for (int index = 0; index < zip.entryCount(); ++index) {
        Entry entry;
        entry.name = zip.entryName(index);
        // Directory entries, whose names end in '/', are kept with no data so that saveData() can
        // recreate them.
        if (!entry.name.endsWith(QLatin1Char('/')) && !zip.readEntry(entry.name, &entry.data, maxPartBytes))
            return fail(notDocument);
        m_entries.append(entry);
    }
    // This default is kept unless a relationship of type officeDocument is found. If several
    // match, the last one wins.
    m_documentPart = QStringLiteral("word/document.xml");
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.name != u"_rels/.rels")
            continue;
        pugi::xml_document rels;
        if (rels.load_buffer(entry.data.constData(), static_cast<size_t>(entry.data.size()))) {
            for (pugi::xml_node rel : rels.first_child().children()) {
                if (QString::fromUtf8(rel.attribute("Type").value()).endsWith(u"/officeDocument")) {
                    QString target = QString::fromUtf8(rel.attribute("Target").value());
                    // Zip entry names have no leading slash, so an absolute target is made
                    // relative to the package root.
                    if (target.startsWith(QLatin1Char('/')))
                        target.remove(0, 1);
                    m_documentPart = target;
                }
            }
        }
    }
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.name != m_documentPart)
            continue;
        auto document = std::make_unique<pugi::xml_document>();
        // Comments, processing instructions and whitespace-only text are kept, so a saved part
        // differs only where cells were edited.
        const unsigned options = pugi::parse_full | pugi::parse_ws_pcdata;
        if (!document->load_buffer(entry.data.constData(), static_cast<size_t>(entry.data.size()), options,
                                   pugi::encoding_utf8)
            || !isNamed(document->document_element(), "document")) {
            return fail(notDocument);
        }
        m_document = std::move(document);
        return true;
    }
    return fail(notDocument);
}

int DocxTemplate::tableCount() const
{
    if (!m_document)
        return 0;
    std::vector<pugi::xml_node> tables;
    collectTables(firstChildNamed(m_document->document_element(), "body"), &tables);
    return static_cast<int>(tables.size());
}

namespace {

// Indices start at 1. The message names the first level that is out of range, and in that case a
// null node is returned.
pugi::xml_node findCell(const pugi::xml_document *document, int table, int row, int column, QString *error)
{
    std::vector<pugi::xml_node> tables;
    if (document)
        collectTables(firstChildNamed(document->document_element(), "body"), &tables);
    if (table < 1 || table > static_cast<int>(tables.size())) {
        *error = QStringLiteral("模板中没有第%1个表格。").arg(table);
        return {};
    }
    std::vector<pugi::xml_node> rows;
    collectChildren(tables[static_cast<size_t>(table - 1)], "tr", &rows);
    if (row < 1 || row > static_cast<int>(rows.size())) {
        *error = QStringLiteral("模板第%1个表格中没有第%2行。").arg(table).arg(row);
        return {};
    }
    std::vector<pugi::xml_node> cells;
    collectChildren(rows[static_cast<size_t>(row - 1)], "tc", &cells);
    if (column < 1 || column > static_cast<int>(cells.size())) {
        *error = QStringLiteral("模板第%1个表格第%2行中没有第%3列。").arg(table).arg(row).arg(column);
        return {};
    }
    return cells[static_cast<size_t>(column - 1)];
}

} // namespace

// A missing cell gives a null node with no children, so the result is an empty string and the
// error is discarded. Only the cell's direct paragraphs are read, joined with "\n".
QString DocxTemplate::cellText(int table, int row, int column) const
{
    QString error;
    const pugi::xml_node cell = findCell(m_document.get(), table, row, column, &error);
    QString text;
    bool firstParagraph = true;
    for (pugi::xml_node child = cell.first_child(); child; child = child.next_sibling()) {
        if (!isNamed(child, "p"))
            continue;
        if (!firstParagraph)
            text.append(u'\n');
        firstParagraph = false;
        appendCellText(child, &text);
    }
    return text;
}

bool DocxTemplate::setCellText(int table, int row, int column, const QString &text)
{
    m_error.clear();
    if (!m_document)
        return fail(QStringLiteral("没有打开模板。"));
    pugi::xml_node cell = findCell(m_document.get(), table, row, column, &m_error);
    if (!cell)
        return false;

    // Elements are created with the prefix the document uses for its main namespace.
    const char *cellName = cell.name();
    // For example, "w:tc" gives the prefix "w:". An unprefixed cell gives an empty prefix.
    const std::string prefix(cellName, static_cast<size_t>(localName(cellName) - cellName));
    const auto qualified = [&prefix](const char *local) { return prefix + local; };

    // The copies live in a separate document because the originals are removed along with the
    // cell's children below.
    pugi::xml_document kept;
    // The formatting of the cell's first paragraph and of its first text run is reused for every
    // paragraph and run written below.
    const pugi::xml_node paragraph = firstDescendant(cell, "p");
    const pugi::xml_node paragraphProperties = paragraph ? firstChildNamed(paragraph, "pPr") : pugi::xml_node();
    const pugi::xml_node run = firstTextRun(cell);
    const pugi::xml_node runProperties = run ? firstChildNamed(run, "rPr") : pugi::xml_node();
    const pugi::xml_node keptParagraph = paragraphProperties ? kept.append_copy(paragraphProperties) : pugi::xml_node();
    const pugi::xml_node keptRun = runProperties ? kept.append_copy(runProperties) : pugi::xml_node();

    // Everything except tcPr is removed, including nested tables and wrappers. The next sibling is
    // taken before the removal so the walk can continue.
    for (pugi::xml_node child = cell.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (!isNamed(child, "tcPr"))
            cell.remove_child(child);
        child = next;
    }

    // For example, "a\tb\n\nc" becomes three paragraphs: a run holding "a", a tab and "b"; an
    // empty paragraph that carries only its properties; and a run holding "c".
    const QStringList lines = cleanText(text).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        pugi::xml_node p = cell.append_child(qualified("p").c_str());
        if (keptParagraph)
            p.append_copy(keptParagraph);
        // An empty line still gets a paragraph, so blank lines survive, but it gets no run.
        if (line.isEmpty())
            continue;
        pugi::xml_node r = p.append_child(qualified("r").c_str());
        if (keptRun)
            r.append_copy(keptRun);
        const QStringList pieces = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                r.append_child(qualified("tab").c_str());
            if (pieces.at(i).isEmpty())
                continue;
            pugi::xml_node t = r.append_child(qualified("t").c_str());
            // preserve keeps leading and trailing spaces of each piece.
            t.append_attribute("xml:space") = "preserve";
            t.text().set(pieces.at(i).toUtf8().constData());
        }
    }
    return true;
}

bool DocxTemplate::saveData(QByteArray *data)
{
    m_error.clear();
    if (!m_document)
        return fail(QStringLiteral("没有打开模板。"));
    std::ostringstream stream;
    // Written raw, without added indentation and without an XML declaration.
    m_document->save(stream, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string documentXml = stream.str();

    zip_error_t error;
    zip_error_init(&error);
    // An empty, growable memory source that will receive the whole archive.
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer)
        return fail(QStringLiteral("内存不足，无法保存文档。"));
    zip_error_init(&error);
    // ZIP_TRUNCATE starts the archive empty in that buffer.
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        return fail(QStringLiteral("无法生成文档。"));
    }
    zip_source_keep(buffer); // the archive must not free it: the bytes are read back below

    bool added = true;
    for (const Entry &entry : std::as_const(m_entries)) {
        const QByteArray name = entry.name.toUtf8();
        if (entry.name.endsWith(QLatin1Char('/'))) {
            added = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) >= 0;
        } else {
            const bool isDocument = entry.name == m_documentPart;
            // The bytes are not copied, so documentXml and m_entries must stay alive until
            // zip_close() below.
            const void *bytes = isDocument ? static_cast<const void *>(documentXml.data()) : entry.data.constData();
            const auto size = static_cast<zip_uint64_t>(isDocument ? documentXml.size() : entry.data.size());
            zip_source_t *source = zip_source_buffer(archive, bytes, size, 0);
            added = source && zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
            // A source that the archive failed to take is still owned here and has to be freed.
            if (source && !added)
                zip_source_free(source);
        }
        if (!added)
            break;
    }
    // zip_close() is where the entries are actually compressed and written into the buffer.
    if (!added || zip_close(archive) < 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return fail(QStringLiteral("无法生成文档。"));
    }

    bool read = false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // After closing, the buffer source holds the finished archive. Its size comes from the stat,
    // and it is read back in a single call.
    if (zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && zip_source_open(buffer) == 0) {
        data->resize(static_cast<qsizetype>(stat.size));
        read = zip_source_read(buffer, data->data(), stat.size) == static_cast<zip_int64_t>(stat.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    if (!read)
        return fail(QStringLiteral("无法生成文档。"));
    return true;
}

bool DocxTemplate::save(const QString &path)
{
    QByteArray data;
    if (!saveData(&data))
        return false;
    quorvel::AtomicSaveFile file(path);
    // A failed open, a short write and a failed commit all report the same message.
    if (!file.open() || file.device().write(data) != data.size() || !file.commit())
        return fail(QStringLiteral("文件无法写入：%1").arg(QDir::toNativeSeparators(path)));
    return true;
}
