/*
 * Re-aims one vehicle's alarms of a given kind at the latest matching date on record: the
 * insurance expiry, the instalment date, or otherwise the inspection end day. reaimAlarms joins
 * the vehicle's CarAlarm rows whose alarm has that kind with the maximum source date. It asks
 * about each alarm whose compared date differs, and on a yes writes the values that reaimValues
 * computes. Alarms of way "일수" keep their reference date in GiJunValue and a day count in
 * RealValue; all other alarms keep their target date in RealValue.
 */
#include "AlarmRules.h"

#include "data/DbRows.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "ui/Inputs.h"
#include "ui/Prompt.h"

namespace dovra {

namespace {

// Empty or non-numeric text yields 0, so a missing advance means no advance at all.
int wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

struct KindTexts {
    QString source, label1, label2, question, questionOther;
};

// Any kind other than Expiry and Instalment gets the inspection texts. The source text opens a
// subquery, and reaimAlarms closes it with the car filter and the grouping.
KindTexts textsFor(const QString &kind)
{
    if (kind == AlarmKind::Expiry)
        return {QStringLiteral(" (Select CarNo, Max(GiGanDate2) As AEndDay From BoHeom "), QStringLiteral(",  알람 보험 만기일 : "),
                QStringLiteral(",  현재 차량 최근 보험 만기일 : "),
                QStringLiteral("보험 만기일이 다릅니다.  자동으로 최근 보험 만기일로 알람 설정을 변경할까요?"), QString()};
    if (kind == AlarmKind::Instalment)
        return {QStringLiteral(" (Select CarNo, Max(BunNabDate) As AEndDay From BoHeom "), QStringLiteral(",  알람 보험 분납일 : "),
                QStringLiteral(",  현재 차량 최근 보험 분납일 : "),
                QStringLiteral("보험 분납일이 다릅니다.  자동으로 최근 보험 분납일로 알람 설정을 변경할까요?"),
                QStringLiteral(" 보험 분납일이 다릅니다.  자동으로 최근 보험 분납일로 알람 설정을 변경할까요?")};
    return {QStringLiteral(" (Select CarNo, Max(EndDay) As AEndDay From CarCheck "), QStringLiteral(",  알람 검사일 : "),
            QStringLiteral(",  현재 차량 최근 검사일 : "),
            QStringLiteral("검사일이 다릅니다.  자동으로 최근 검사일로 알람 설정을 변경할까요?"), QString()};
}

} // namespace

QString comparedValue(const LinkedAlarm &alarm)
{
    // "일수" alarms compare their reference date, and other alarms compare their target date.
    return alarm.alarmWay == QStringLiteral("일수") ? alarm.giJunValue : alarm.realValue;
}

// Worked case with source day D: a "일수" alarm with RealValue 30 and BeforeValue 7 gets run day
// D+23, or D+30 when GiJun is "당일". Another alarm with advance 7 gets run day D-7, or D on "당일".
// Only the field that belongs to the alarm's way is filled in.
ReaimedValues reaimValues(const LinkedAlarm &alarm, const QDate &source)
{
    ReaimedValues v;
    const bool sameDay = alarm.giJun == QStringLiteral("당일");
    const int advance = wholeNumber(alarm.beforeValue);
    if (alarm.alarmWay == QStringLiteral("일수")) {
        const int days = wholeNumber(alarm.realValue);
        v.giJunValue = dateToText(source);
        v.runValue = dateToText(source.addDays(sameDay ? days : days - advance));
    } else {
        v.realValue = dateToText(source);
        v.runValue = dateToText(sameDay ? source : source.addDays(-advance));
    }
    return v;
}

int reaimAlarms(DbConnection &db, Prompt &prompt, const QString &vehicle, const QString &kind)
{
    const KindTexts texts = textsFor(kind);
    const QString car = QuotedText(vehicle);
    // The left join keeps alarms that have no source record; their AENDDAY is empty and they are
    // skipped below.
    const DbRows rows = db.query(
        QStringLiteral("Select C.AlarmName, C.AlarmWay, C.GiJun, C.GiJunValue, C.BeForeValue, C.RealValue, D.AEndDay From "
                       " (Select A.CarNo, A.AlarmName, A.AlarmWay, A.GiJun, A.GiJunValue, A.BeForeValue, A.RealValue From CarAlarm A, "
                       " (Select AlarmName From Alarm Where GuBun=%1) as B  Where A.AlarmName=B.AlarmName and A.CarNo=%2) As C Left Join ")
            .arg(QuotedText(kind), car)
        + texts.source + QStringLiteral(" Where CarNo=%1 Group By CarNo) as D ON C.CarNo=D.CarNo").arg(car));
    int moved = 0;
    for (int i = 0; i < rows.size(); ++i) {
        LinkedAlarm a{rows.text(i, QStringLiteral("ALARMNAME")), rows.text(i, QStringLiteral("ALARMWAY")).trimmed(),
                      rows.text(i, QStringLiteral("GIJUN")).trimmed(), rows.text(i, QStringLiteral("GIJUNVALUE")),
                      rows.text(i, QStringLiteral("BEFOREVALUE")), rows.text(i, QStringLiteral("REALVALUE"))};
        const QString source = rows.text(i, QStringLiteral("AENDDAY")).trimmed();
        // No usable source date (an empty instalment date, no record at all):
        // nothing to aim at, so the alarm stays as it is.
        if (!isDateText(source)) continue;
        const QString compared = comparedValue(a);
        // An alarm already aimed at the source date is not asked about.
        if (compared.trimmed() == source) continue;
        const bool days = a.alarmWay == QStringLiteral("일수");
        // Only instalment alarms that are not "일수" use the alternative wording.
        const QString question = !days && !texts.questionOther.isEmpty() ? texts.questionOther : texts.question;
        if (!prompt.question(QStringLiteral("알람명칭 : ") + a.alarmName + texts.label1 + compared + texts.label2 + source
                                 + QStringLiteral("\r\r") + question,
                             QStringLiteral("질문"), Prompt::Button::Yes))
            continue;
        const ReaimedValues v = reaimValues(a, dateFromText(source));
        // The column written follows the alarm's way, the same split that comparedValue reads.
        const QString column = days ? QStringLiteral("GiJunValue") : QStringLiteral("RealValue");
        db.execute(QStringLiteral("Update CarAlarm Set %1=%2, RunValue=%3, AlarmFree=0 Where CarNo=%4 and AlarmName=%5")
                       .arg(column, QuotedText(days ? v.giJunValue : v.realValue), QuotedText(v.runValue), car,
                            QuotedText(a.alarmName)));
        ++moved;
    }
    // The count covers only the alarms the user agreed to move.
    return moved;
}

} // namespace dovra
