/*
 * Runs print, preview and page setup around one QPrinter that is created on first use. Settings
 * chosen in one command therefore carry over to the others for as long as this object lives. Every
 * painting goes through a single SheetRenderer::paintPage call for the document.
 */
#include "sheetprinting.h"

#include "sheetrenderer.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace stenvo {

SheetPrinting::SheetPrinting(const CStenvoDoc &doc, QWidget *parent)
    : m_doc(doc)
    , m_parent(parent)
{
}

SheetPrinting::~SheetPrinting() = default;

QPrinter &SheetPrinting::printer()
{
    // The printer is created in HighResolution mode the first time any command needs it.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void SheetPrinting::paint(QPrinter *printer)
{
    QPainter painter(printer);
    SheetRenderer::paintPage(painter, m_doc);
}

void SheetPrinting::print()
{
    QPrintDialog dialog(&printer(), m_parent);
    // The sheet is painted only when the print dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        paint(&printer());
}

void SheetPrinting::preview()
{
    QPrintPreviewDialog preview(&printer(), m_parent);
    // The preview dialog calls paint each time it needs its pages re-rendered.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this](QPrinter *p) { paint(p); });
    preview.exec();
}

void SheetPrinting::pageSetup()
{
    QPageSetupDialog dialog(&printer(), m_parent);
    dialog.exec();
}

} // namespace stenvo
