/*
 * Turns a connection error into a message with the warning icon and the program name as caption.
 * It also hooks a database so that each error it reports is shown at once through MessageService.
 */
#include "common/widgets/DbMessages.h"

#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"

namespace {

QString Text(const DbError& error) {
    switch (error.kind) {
    case DbError::Kind::FileMissing:
        return "没有找到数据库!";
    case DbError::Kind::OpenRefused:
        return "打开数据库失败!\r\n错误信息:" + error.reason;
    case DbError::Kind::Operation:
        return "数据库操作失败!\r\n错误信息:" + error.reason;
    case DbError::Kind::MirrorFailed:
        return "同步数据库操作失败!\r\n错误信息:" + error.reason +
               "\r\n数据库中的数据完好，同步数据库将在下次启动时重新复制。";
    case DbError::Kind::None:
        break;
    }
    // The None kind gives an empty text.
    return {};
}

} // namespace

namespace DbMessages {

Message For(const DbError& error) {
    return {Text(error), ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation};
}

void ShowErrorsOf(CAccessDb& db) {
    // The message is shown with no owner widget.
    db.ReportErrorsTo([](const DbError& error) { MessageService::Show(nullptr, For(error)); });
}

} // namespace DbMessages
