#pragma once

class LookUpHost;
class MainFrame;

// The program's main frame as the lookups' host.
LookUpHost& frameLookUpHost();
// Gives the frame's log-on its billing-doctor list and the Lab Code opener
// its laboratories list.
void wireLookUpServices(MainFrame& frame);
