#pragma once

#include <memory>

class QPrinter;
class QWidget;

namespace stenvo {

class CStenvoDoc;

// The file menu's printing commands: print, preview and page setup of the sheet view,
// sharing one printer for the session.
class SheetPrinting
{
public:
    SheetPrinting(const CStenvoDoc &doc, QWidget *parent);
    ~SheetPrinting();

    void print();
    void preview();
    void pageSetup();

private:
    QPrinter &printer();
    void paint(QPrinter *printer);

    const CStenvoDoc &m_doc;
    QWidget *m_parent;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace stenvo
