/*
 * Gives the shared name list page the package table with its captions and messages. The texts are
 * built once, on the first call, in a function-local static. The base page keeps its own copy, and
 * this constructor only names the object.
 */
#include "settings/PackagePage.h"

namespace {

const NameListTexts& PackageTexts() {
    static const NameListTexts texts{
        .names = PackageTable(),
        .groupCaption = "套系名称列表",
        .addButton = "添加套系",
        .deleteButton = "删除套系",
        .promptLabel = "套系名称：",
        .addCaption = "添加套系",
        .addDuplicate = "此套系已经存在，未被添加！",
        .renameNoneSelected = "没有选择套系!",
        .renameCaption = "重命名套系",
        .deleteNoneSelected = "没有选定套系！",
        .deleteLast = "你需要保留至少一个套系！",
        .deleteQuestion = "是否删除此套系？",
    };
    return texts;
}

} // namespace

CPackagePage::CPackagePage(int* pChanged, CAccessDb* pDb, QWidget* parent)
    : CNameListPage(PackageTexts(), pChanged, pDb, parent) {
    setObjectName("CPackagePage");
}
