# Paint tests of toolkit/tabs.
