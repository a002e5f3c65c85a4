# Manager tests of toolkit/tabs.
