#pragma once

#include "reports/ReportModel.h"

namespace dovra {

// One photo to print: its file and its description.
struct PrintedPhoto {
    QString file;
    QString description;
};

// The photo prints, A4 portrait with the title "사진(" + client + ")" on
// every page: one picture stretched over the page (1), one photo a row with
// its description beside it (3), or two a row with their descriptions below (6).
ReportDocument TFmPr1SawonSajin(const QString &client, const QList<PrintedPhoto> &photos);
ReportDocument TFmPr3SawonSajin(const QString &client, const QList<PrintedPhoto> &photos);
ReportDocument TFmPr6SawonSajin(const QString &client, const QList<PrintedPhoto> &photos);
ReportDocument photoReport(int perPage, const QString &client, const QList<PrintedPhoto> &photos);

} // namespace dovra
