#pragma once
// The contract renewals document's start-up: its report module entry and the
// billing presentation's "Contract Renewal Report" and "Tariff Change Report".
void RegisterRenewalDocumentHooks();
// The options form for one service of a customer, modal.
void ShowContractRenewalReport(int CustID, int OutServiceID, bool TariffChange);
