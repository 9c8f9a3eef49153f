#pragma once

#include <QString>

namespace dovra {

// A modify whose row another seat deleted or re-keyed since it was loaded;
// the screen then shows its list as it is now.
inline QString rowChangedElsewhereMessage()
{
    return QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 수정할 수 없습니다.\n\n"
                          "화면을 최근 자료로 갱신 하겠습니다.");
}

// A modify or delete refused because another seat changed the row since the
// screen loaded it; the screen then shows the stored row.
inline QString rowChangedReloadedMessage()
{
    return QStringLiteral("다른 PC에서 이 자료가 바뀌었습니다. 바뀐 자료를 다시 불러왔으니 확인한 뒤 저장하세요.");
}

// A modify with nothing loaded into the inputs.
inline QString chooseRowFirstMessage()
{
    return QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오");
}

} // namespace dovra
