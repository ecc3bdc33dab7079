#pragma once
// Registers the domain classes of users, user groups and user groupings with
// the domain object factory. The program calls it at start-up with the other
// subsystems' init functions;
void RegisterShellUserDomainClasses();
