/*
 * Builds the texts a restore shows: the confirmation question, with the backup's date and record
 * count, and the message once the restore has finished.
 */
#include "maintenance/RestoreTexts.h"

namespace RestoreTexts {

QString Question(Place place, const QDateTime& backupTime, qint64 backupRecords, qint64 currentRecords) {
    const QString where = place == Place::Server ? "服务器上" : "数据库中";
    // A negative count means the current records could not be read, so the sentence says so
    // instead of giving a number.
    const QString now = currentRecords < 0 ? QString("无法读取%1现有的客户记录。").arg(where)
                                           : QString("%1现有 %2 条客户记录。").arg(where).arg(currentRecords);
    return QString("还原将用备份文件中的数据替换%1的全部数据。\r\n备份文件的日期为 %2，其中有 %3 "
                   "条客户记录；\r\n%4\r\n是否继续?")
        .arg(where, backupTime.toString("yyyy-MM-dd HH:mm"))
        .arg(backupRecords)
        .arg(now);
}

QString Done(const QString& keptPath) {
    const QString done = "成功还原数据库！";
    return keptPath.isEmpty() ? done : done + "\r\n还原前的数据保存在“" + keptPath + "”。";
}

} // namespace RestoreTexts
