#pragma once

class FormWindow;
class LookUpHost;
class PickList;
class Window;

// The "Available Times" pick list of an appointment's start time belongs to
// scheduling, which stands above the lookups: scheduling registers how the
// picker is built for the document that asks, and the lookup runs it like
// any list.
using AvailableTimesMaker = Window* (*)(FormWindow* caller);
void setAvailableTimesMaker(AvailableTimesMaker maker);

// Builds the picker for the active document into list; without a maker
// registered the lookup says "Not implemented yet". 1 when built.
int makeAvailableTimesLookUp(LookUpHost& host, PickList& list);
