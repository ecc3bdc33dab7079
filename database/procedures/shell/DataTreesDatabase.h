#pragma once
// Tables and procedures of the data trees and the developer test bench.
void RegisterDataTreesDatabasePart();
