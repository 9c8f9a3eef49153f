#pragma once

#include "ReportModel.h"

#include <QDialog>
#include <QImage>

class QLabel;

namespace dovra {

class Prompt;

// The print preview: one page at a time, drawn when it is shown, so that a
// report of thousands of pages opens at once and holds one page in memory.
// Pages by PageUp / PageDown / Home / End (or the buttons), zoom to the
// page or to the width, printing on a chosen printer, saving as PDF.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(const ReportDocument &doc, Prompt &prompt, QWidget *parent = nullptr);

    int currentPage() const { return m_page; }
    void showPage(int index);
    QString pageText() const; // "3 / 120"
    void setFitWidth(bool on);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void printOnPrinter();
    void savePdf();
    const ReportDocument &m_doc;
    Prompt &m_prompt;
    class PageView *m_view;
    QLabel *m_pageLabel;
    int m_page = 0;
};

} // namespace dovra
