/*
 * Records a point's state and passes it to its three looks, switching on the one that matches and
 * switching off the other two.
 */
#include "meta/MissionPointShowData.h"

void MissionPointShowData::SetupPoint(PointType PointIsX, PointStyle PointHasX, int LevelNumberX) {
    PointIs = PointIsX;
    PointHas = PointHasX;
    LevelNumberOnPoint = LevelNumberX;
    Locked.SetActive(PointIsX == PointType::Locked, PointHasX, LevelNumberX);
    Active.SetActive(PointIsX == PointType::Active, PointHasX, LevelNumberX);
    Completed.SetActive(PointIsX == PointType::Completed, PointHasX, LevelNumberX);
}
