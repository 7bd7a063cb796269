/*
 * Gives the shared name list page the receptionist table and its captions and messages. The
 * function-local static builds them on the first call only. The base page copies them into its own
 * member, and this constructor adds just the object name.
 */
#include "settings/ReceptionistPage.h"

namespace {

const NameListTexts& ReceptionistTexts() {
    static const NameListTexts texts{
        .names = ReceptionistTable(),
        .groupCaption = "接待小姐列表",
        .addButton = "添加小姐",
        .deleteButton = "删除小姐",
        .promptLabel = "小姐名字：",
        .addCaption = "添加小姐",
        .addDuplicate = "此小姐已经存在，未被添加！",
        .renameNoneSelected = "没有选择小姐!",
        .renameCaption = "重命名小姐",
        .deleteNoneSelected = "没有选定小姐！",
        .deleteLast = "你需要保留至少一个小姐！",
        .deleteQuestion = "是否删除此小姐？",
    };
    return texts;
}

} // namespace

CReceptionistPage::CReceptionistPage(int* pChanged, CAccessDb* pDb, QWidget* parent)
    : CNameListPage(ReceptionistTexts(), pChanged, pDb, parent) {
    setObjectName("CReceptionistPage");
}
