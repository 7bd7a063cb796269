#include "common/core/StudioIdentity.h"

namespace StudioIdentity {

QString Maker() {
    return QStringLiteral("Lumestra 工作室");
}

QString Phone() {
    return QStringLiteral("400-820-2077");
}

QString Website() {
    return QStringLiteral("www.lumestra.example");
}

QString Email() {
    return QStringLiteral("service@lumestra.example");
}

QString Address() {
    return QStringLiteral("广州市天河区影楼路8号");
}

} // namespace StudioIdentity
