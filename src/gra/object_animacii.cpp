/*
 * Picks the key frame that holds at a clock value, turns it into a full transform and eases the
 * shown state towards it. The constructor sets the shown, start and target states alike, so the
 * object begins at rest. Each call of pokazatyNa then compares the new target with the stored one
 * and jumps, starts smoothing or carries it on.
 */
#include "object_animacii.h"

#include <algorithm>

namespace {

QMatrix4x4 zmishaty(const QMatrix4x4& a, const QMatrix4x4& b, float t) {
    return a * (1 - t) + b * t;
}

}  // namespace

ObjectAnimacii::Stan ObjectAnimacii::stanNa(const QList<KlyuchovyiKadr>& kadry, double v) {
    if (kadry.isEmpty())
        return {};
    // The last frame whose time is reached wins; before the first time, frame 0 holds. With times
    // 0, 500 and 900, v = 600 gives frame 1, with frame 0 before it.
    qsizetype current = 0;
    for (qsizetype i = 0; i < kadry.size(); ++i)
        if (kadry[i].time <= v)
            current = i;
    const KlyuchovyiKadr& now = kadry[current];
    const KlyuchovyiKadr& before = kadry[std::max<qsizetype>(0, current - 1)];
    const bool flip = (before.opacity == 0 && now.opacity == 1) || (before.opacity == 1 && now.opacity == 0);
    if (flip)
        return {now.matrix, now.opacity, true};
    // At v = 0 this makes a difference only when more than one frame is already reached.
    const KlyuchovyiKadr& chosen = v != 0 ? now : before;
    return {chosen.matrix, chosen.opacity, false};
}

ObjectAnimacii::ObjectAnimacii(OpysObjekta opys, ScalableImagePtr picture, QObject* parent)
    : QObject(parent), opys(std::move(opys)), picture_(std::move(picture)) {
    // The parameter of the same name has been moved from, so the frames are read from the member.
    const Stan start = stanNa(this->opys.kadry, 0);
    shownMatrix = fromMatrix = toMatrix = povnaMatrycya(start.matrix);
    shownOpacity = fromOpacity = toOpacity = start.opacity;
}

QMatrix4x4 ObjectAnimacii::povnaMatrycya(const QMatrix4x4& kadr) const {
    // The origin in percent gives an alignment from -1 (left, top) to +1 (right, bottom).
    const QRectF box = ramka();
    const double ax = opys.sprait.origin.x() / 25 - 1;
    const double ay = opys.sprait.origin.y() / 25 - 1;
    const float ox = float((ax + 1) / 2 * box.width());
    const float oy = float((ay + 1) / 2 * box.height());
    QMatrix4x4 about;
    about.translate(ox, oy);
    about *= kadr * opys.sprait.baseMatrix;
    about.translate(-ox, -oy);
    return about;
}

void ObjectAnimacii::pokazatyNa(double v, qint64 nowMs) {
    const Stan stan = stanNa(opys.kadry, v);
    const QMatrix4x4 target = povnaMatrycya(stan.matrix);
    if (stan.odrazu) {
        fromMatrix = toMatrix = shownMatrix = target;
        fromOpacity = toOpacity = shownOpacity = stan.opacity;
    } else {
        // Only a changed target restarts the smoothing, and it does so from what is shown now, so
        // a change halfway through makes no jump.
        if (target != toMatrix || stan.opacity != toOpacity) {
            fromMatrix = shownMatrix;
            fromOpacity = shownOpacity;
            toMatrix = target;
            toOpacity = stan.opacity;
            smoothingStart = nowMs;
        }
        // 30 ms after the start t is 0.5, so an opacity going from 0.2 to 0.8 shows 0.5.
        const float t = float(std::clamp(double(nowMs - smoothingStart) / zgladzhuvannyaMs, 0.0, 1.0));
        shownMatrix = t >= 1 ? toMatrix : zmishaty(fromMatrix, toMatrix, t);
        shownOpacity = fromOpacity + (toOpacity - fromOpacity) * t;
    }
    emit zminyvsya();
}
