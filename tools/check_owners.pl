#!/usr/bin/env perl
# Who writes which record. Each member of the Engine belongs to the folder
# whose records.h defines its type (core/engine.h gathers them); the floors
# are the ones tools/check_layers.sh keeps. Code of one folder may
#   - write only its own folder's members and core's engine-wide switches:
#     no assignment (=, +=, ..., ++, --), no memset/CopyField/memcpy into,
#     no mutating call (push_back, clear, ...), no non-const reference or
#     pointer bound to another folder's member;
#   - read only its own members and those of the floors below it.
# A write across goes through a function of the owner. Prints each break and
# fails on any.
#
# What it cannot see: a write through a reference or pointer passed down
# to a function (e.g. a Surface& parameter), through a reference bound on
# an earlier line or across lines, or through an alias made inside a
# function of the owner and handed out; the engine named other than `e`.
#
#   check_owners.pl SRC_DIR [LAYERS_SCRIPT]   (default SRC_DIR/../tools/check_layers.sh)
use strict;
use warnings;
use Cwd ();

my $src = shift or die "usage: check_owners.pl SRC_DIR [LAYERS_SCRIPT]\n";
my $layers_script = shift // "$src/../tools/check_layers.sh";
open(my $probe, '<', $layers_script) or die "check_owners: cannot read $layers_script\n";
close $probe;
$layers_script = Cwd::abs_path($layers_script);
chdir $src or die "check_owners: cannot enter $src\n";

sub slurp {
  my ($path) = @_;
  open(my $fh, '<', $path) or die "check_owners: cannot read $path\n";
  local $/;
  my $text = <$fh>;
  close $fh;
  return $text;
}

# The floors, from the layer check, so the two checks agree.
my %floor;
{
  my $layers = slurp($layers_script);
  $layers =~ /declare -A floor=\((.*?)\)/s or die "check_owners: no floor table in check_layers.sh\n";
  my $table = $1;
  $floor{$1} = $2 while $table =~ /\[([\w\/]+)\]=(\d+)/g;
}
die "check_owners: empty floor table\n" unless %floor;

# Which folder defines each record type.
my %type_folder;
for my $rec (glob('*/records.h')) {
  my ($folder) = $rec =~ m{^([^/]+)/};
  my $text = slurp($rec);
  $type_folder{$1} = $folder while $text =~ /^(?:struct|class|enum class|enum)\s+(\w+)\s*(?::[^{]*)?\{/mg;
}

# The Engine's members and their owners.
my %owner;
{
  my $text = slurp('core/engine.h');
  $text =~ /struct Engine \{(.*?)\n\};/s or die "check_owners: no struct Engine in core/engine.h\n";
  for my $line (split /\n/, $1) {
    next unless $line =~ /^\s*([\w:]+)\s+(\w+)\s*;/;
    my ($type, $member) = ($1, $2);
    my $folder = $type_folder{$type}
      or die "check_owners: Engine::$member has type $type, defined in no */records.h\n";
    $owner{$member} = $folder;
  }
}
die "check_owners: no Engine members found\n" unless %owner;
my $members = join('|', sort keys %owner);

sub folder_of {
  my ($path) = @_;
  return $1 if $path =~ m{^(platform/(?:sdl|headless))/};
  return $1 if $path =~ m{^([^/]+)/};
  return '';
}

# Comments and string and character literals blanked, lines kept.
sub strip {
  my ($text) = @_;
  $text =~ s{(/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')}{
    my $m = $1;
    if ($m =~ m{^/}) { (my $k = $m) =~ s/[^\n]/ /g; $k } else { '""' }
  }gse;
  return $text;
}

my $mutators = qr/push_back|emplace_back|pop_back|clear|resize|assign|insert|erase|swap|reset|fill/;
my $assign = qr/(?:=(?!=)|\+=|-=|\*=|\/=|%=|\|=|&=|\^=|<<=|>>=|\+\+|--)/;
my @breaks;

for my $file (sort split /\n/, `find . \\( -name '*.h' -o -name '*.cpp' \\) | sed 's|^\\./||'`) {
  next if $file =~ m{/records\.h$} || $file eq 'core/engine.h';
  my $from = folder_of($file);
  next unless exists $floor{$from};
  my @lines = split /\n/, strip(slurp($file)), -1;
  for my $n (0 .. $#lines) {
    my $line = $lines[$n];
    while ($line =~ /\be\.($members)\b((?:\s*(?:\.\s*\w+|\[[^\]]*\]))*)/g) {
      my ($member, $path) = ($1, $2);
      my $to = $owner{$member};
      next if $to eq $from;
      my $before = substr($line, 0, $-[0]);
      my $after = substr($line, $+[0]);
      my $what = "e.$member$path";
      $what =~ s/\s+//g;
      my $where = "$file:" . ($n + 1);
      if ($floor{$to} >= $floor{$from}) {
        push @breaks, "$where: reads $what, which $to/ owns, a floor not below $from/";
        next;
      }
      next if $to eq 'core';  # the engine-wide switches several subsystems set
      my $kind;
      if ($after =~ /^\s*$assign/ || $before =~ /(?:\+\+|--)\s*$/) {
        $kind = 'assigns to';
      } elsif ($after =~ /^\s*\(/ && $path =~ /\.\s*(?:$mutators)\s*$/) {
        $kind = 'changes';
      } elsif ($before =~ /\b(?:memset|memcpy|memmove|strcpy|strncpy|snprintf|CopyField)\s*\(\s*&?\s*$/) {
        $kind = 'copies into';
      } elsif ($before =~ /(?:^|[^\w&])&\s*$/ && $before !~ /\bconst\b[^;=]*\*\s*\w+\s*=\s*&\s*$/) {
        $kind = 'takes the address of';
      } elsif ($before =~ /(?:^|[;{(,]\s*|^\s*)(?!const\b)([\w:<>]+)\s*&\s*\w+\s*[=:]\s*$/ && $1 ne 'const') {
        $kind = 'binds a reference to';
      }
      push @breaks, "$where: $kind $what, which $to/ owns" if $kind;
    }
  }
}

print "$_\n" for @breaks;
if (@breaks) {
  printf "owners: %d writes or reads across the owners\n", scalar @breaks;
  exit 1;
}
print "owners: every record is written by its own folder and read only from its floor or above\n";
