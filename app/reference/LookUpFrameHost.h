#pragma once

class LookUpHost;

// The program's main frame as the lookups' host.
LookUpHost& frameLookUpHost();
