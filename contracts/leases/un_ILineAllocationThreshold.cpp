/*
 * Copies both thresholds value by value through the interface, so either side can be any class
 * that implements it. A value added to the interface has to be added here too, or it stays behind.
 */
#include "un_ILineAllocationThreshold.h"

void CopyLineAllocationThreshold(const ILineAllocationThreshold& Source, ILineAllocationThreshold& Destination)
{
    Destination.SetThresholdID1(Source.GetThresholdID1());
    Destination.SetThresholdAmount1(Source.GetThresholdAmount1());
    Destination.SetThresholdContactID1(Source.GetThresholdContactID1());
    Destination.SetThresholdContact1(Source.GetThresholdContact1());
    Destination.SetThresholdDelete1(Source.GetThresholdDelete1());
    // Hands over the source's date pointer; TOrvoLineAllocation copies from it into its own
    // holder, so two allocations do not end up sharing one date.
    Destination.SetThresholdLastUpdated1(Source.GetThresholdLastUpdated1());
    Destination.SetThresholdID2(Source.GetThresholdID2());
    Destination.SetThresholdAmount2(Source.GetThresholdAmount2());
    Destination.SetThresholdContactID2(Source.GetThresholdContactID2());
    Destination.SetThresholdContact2(Source.GetThresholdContact2());
    Destination.SetThresholdDelete2(Source.GetThresholdDelete2());
    Destination.SetThresholdLastUpdated2(Source.GetThresholdLastUpdated2());
    Destination.SetSoftLock1(Source.GetSoftLock1());
    Destination.SetSoftLock2(Source.GetSoftLock2());
}
