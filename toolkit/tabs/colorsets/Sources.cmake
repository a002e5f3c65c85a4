# Sources of toolkit/tabs/colorsets.
